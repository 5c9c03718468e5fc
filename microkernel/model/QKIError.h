#pragma once
// The errors the kernel's API reported so far: their messages, one a line, and the last code.

#include "microkernel/yxkernel_export.h"

#include <QString>

class YXKERNEL_EXPORT QKIError
{
public:
    void Add(int code, const QString& message)
    {
        lastCode = code;
        text += message + QLatin1Char('\n');
    }
    QString GetErrorMessage() const { return text; }
    int GetLastError() const { return lastCode; }
    void Reset()
    {
        text.clear();
        lastCode = 0;
    }

private:
    QString text;
    int lastCode = 0;
};
