#pragma once
// The kernel's list of API errors and warnings since the last reset: their texts, one a line,
// and the code of the last one added. Every message added is printed as a warning line.

#include "microkernel/yxkernel_export.h"

#include <QString>

class YXKERNEL_EXPORT QKIError
{
public:
    QKIError() = default;
    QKIError(const QKIError&) = default;
    QKIError& operator=(const QKIError&) = default;
    ~QKIError() = default;

    void Reset();
    /// Stores the code; a code other than 0 also records and prints the text.
    void Add(const QString& text, int code);
    /// Stores the code; 1 … 1000 record the old-format library's text for it, above 1000 the
    /// format expanded (at most the format's length plus 1024 characters, the rest cut); a null
    /// format, or a code of 0 or less, records nothing.
    void Add(int code, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    /// Records a text its caller has printed already (the network build's errors).
    void Add(int code, const QString& text)
    {
        code_ = code;
        text_ += text + QLatin1Char('\n');
    }
    /// The last code when it is an error (1 … 2000), else 0.
    int GetErrorCode() const
    {
        return code_ >= 1 && code_ <= 2000 ? code_ : 0;
    }
    /// The last code when it is a warning (above 2000), else 0.
    int GetWarningCode() const
    {
        return code_ > 2000 ? code_ : 0;
    }
    QString GetErrorMessage() const
    {
        return text_;
    }
    /// The last code, whatever it is.
    int GetLastError() const
    {
        return code_;
    }

private:
    void record(const QString& text);

    QString text_;
    int code_ = 0;
};
