#pragma once
// An object with a numeric id and a name, as lists search them.

#include "simlibs/basecontainers/RAZeziObject.h"

#include <string>

class BASECONTAINERS_EXPORT GINamedObject : public RAZeziObject
{
public:
    explicit GINamedObject(int id = -1);
    ~GINamedObject() override;

    virtual void SetId(int value);
    int GetId() const { return id; }

    void SetName(const std::string& value) { name = value; }
    void SetName(const char* value) { name = value ? value : ""; }
    const std::string& GetName() const { return name; }

private:
    int id;
    std::string name;
};
