#pragma once
// The control library's error store: the last code and message, and the host's message printer.

#include "simlibs/signalplans/signalplans_export.h"

#include <QString>

class SIGNALPLANS_EXPORT CtrlError
{
public:
    typedef int (*OutputFunction)(const char*, ...);

    CtrlError();

    /// Replaces code and message; the message is printed when show is true.
    void addError(int code, const QString& message, bool show);
    /// Sets the code and appends the text to the message; the appended text is always printed.
    void appendMessage(int code, const QString& message);
    const QString& getMessage() const { return message; }
    int getCode() const { return code; }
    /// Code 0; the text stays.
    void Reset() { code = 0; }

    /// The host's printer; null prints to the debug channel.
    static void setOutputFunction(OutputFunction function) { control_err_print = function; }

private:
    static void print(const QString& text);

    QString message;
    int code;
    static OutputFunction control_err_print;
};
