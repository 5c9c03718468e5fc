#include "microkernel/input/QKABase.h"

QKABase::~QKABase() = default;
QKAPoint::~QKAPoint() = default;
QKAInfoPoint::~QKAInfoPoint() = default;
QKASegment::~QKASegment() = default;
QKAContour::~QKAContour() = default;
