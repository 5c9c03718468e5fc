#include "kernel/core/GKAttributeSetter.h"

namespace {
template <typename T, typename D>
bool fallBack(T& target, GKAttributeSetter::InvalidValueAction action, const D& defaultValue)
{
    if (action == GKAttributeSetter::eSetDefault)
        target = T(defaultValue);
    return false;
}
}

bool GKAttributeSetter::setColor(QColor& target, const QString& text, InvalidValueAction action, const QColor& defaultValue)
{
    if (!text.isNull()) {
        QColor color;
        color.setNamedColor(text);
        if (color.isValid()) {
            target = color;
            return true;
        }
    }
    return fallBack(target, action, defaultValue);
}

bool GKAttributeSetter::setFloat(float& target, const QString& text, InvalidValueAction action, float defaultValue)
{
    if (!text.isNull()) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok) {
            target = float(value);
            return true;
        }
    }
    return fallBack(target, action, defaultValue);
}

bool GKAttributeSetter::setDouble(double& target, const QString& text, InvalidValueAction action, float defaultValue)
{
    if (!text.isNull()) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok) {
            target = value;
            return true;
        }
    }
    return fallBack(target, action, defaultValue);
}

bool GKAttributeSetter::setBool(bool& target, const QString& text, InvalidValueAction action, bool defaultValue)
{
    if (!text.isNull()) {
        const QString lower = text.toLower();
        if (lower == QLatin1String("true")) {
            target = true;
            return true;
        }
        if (lower == QLatin1String("false")) {
            target = false;
            return true;
        }
    }
    return fallBack(target, action, defaultValue);
}

bool GKAttributeSetter::setEnum(int& target, const QString& text, const QStringList& values, InvalidValueAction action,
             int defaultValue)
{
    if (!text.isNull()) {
        const int position = values.indexOf(text);
        if (position >= 0) {
            target = position;
            return true;
        }
    }
    return fallBack(target, action, defaultValue);
}
