#include "simlibs/basecontainers/GINamedObject.h"

GINamedObject::GINamedObject(int value)
    : id(value)
{
}

GINamedObject::~GINamedObject() = default;

void GINamedObject::SetId(int value)
{
    id = value;
}
