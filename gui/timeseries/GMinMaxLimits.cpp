#include "gui/timeseries/GMinMaxLimits.h"

#include "ui_GQTMinMaxDialog.h"

#include <QDialog>
#include <QLocale>

bool GKAskLimits(QWidget* parent, double& minimum, double& maximum, bool systemLocale)
{
    QDialog dialog(parent);
    Ui::GQTMinMaxDialog form;
    form.setupUi(&dialog);
    const QLocale locale = systemLocale ? QLocale::system() : QLocale::c();
    const QString low = locale.toString(minimum, 'f', 2);
    const QString high = locale.toString(maximum, 'f', 2);
    form.minLabel->setText(QCoreApplication::translate("GQTMinMaxDialog", "Minimum (%1):").arg(low));
    form.maxLabel->setText(QCoreApplication::translate("GQTMinMaxDialog", "Maximum (%1):").arg(high));
    form.minEdit->setText(low);
    form.maxEdit->setText(high);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    minimum = locale.toDouble(form.minEdit->text());
    maximum = locale.toDouble(form.maxEdit->text());
    return true;
}
