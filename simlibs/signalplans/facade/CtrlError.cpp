#include "simlibs/signalplans/facade/CtrlError.h"

#include <QDebug>

CtrlError::OutputFunction CtrlError::control_err_print = nullptr;

CtrlError::CtrlError()
    : code(0)
{
}

void CtrlError::print(const QString& text)
{
    // The text is never the format: it may carry names read from the project.
    if (control_err_print)
        control_err_print("%s", text.toLatin1().constData());
    else
        qDebug().noquote() << text;
}

void CtrlError::addError(int value, const QString& text, bool show)
{
    code = value;
    message = text;
    if (show)
        print(text);
}

void CtrlError::appendMessage(int value, const QString& text)
{
    code = value;
    message += text;
    print(text);
}
