#pragma once
// Turns attribute text into typed values, with a choice of what to do with unreadable text.

#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QString>
#include <QStringList>

class VRXKERNEL_EXPORT GKAttributeSetter
{
public:
    /// 1: a missing or unreadable text gives the default; 0: the target is left as it is.
    enum InvalidValueAction { eLeaveValue = 0, eSetDefault = 1 };

    // Each returns true when the text was read and the target set from it; a null text is missing.
    static bool setColor(QColor& target, const QString& text, InvalidValueAction action, const QColor& defaultValue);
    static bool setFloat(float& target, const QString& text, InvalidValueAction action, float defaultValue);
    static bool setDouble(double& target, const QString& text, InvalidValueAction action, float defaultValue);
    /// "true" or "false" in any letter case.
    static bool setBool(bool& target, const QString& text, InvalidValueAction action, bool defaultValue);
    /// The position of the first entry equal to the text (case-sensitive).
    static bool setEnum(int& target, const QString& text, const QStringList& values, InvalidValueAction action,
                        int defaultValue);
};
