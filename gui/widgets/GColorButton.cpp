#include "gui/widgets/GColorButton.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

GColorButton::GColorButton(QWidget* parent)
    : QPushButton(parent)
{
    setIconSize(QSize(40, 15));
    connect(this, &QPushButton::clicked, this, &GColorButton::chooseColor);
}

void GColorButton::setColor(const QColor& color)
{
    QPixmap pixmap(iconSize());
    pixmap.fill(color);
    setIcon(QIcon(pixmap));
}

QColor GColorButton::getColor() const
{
    if (icon().isNull())
        return QColor();
    const QImage image = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off).toImage();
    if (image.isNull())
        return QColor();
    QColor color = image.pixelColor(0, 0);
    color.setAlpha(255);
    return color;
}

void GColorButton::chooseColor()
{
    const QColor current = getColor();
    QColor chosen;
    if (restriction.isEmpty()) {
        chosen = QColorDialog::getColor(current, this);
    } else {
        QDialog dialog(this);
        dialog.setWindowTitle(tr("Chooose Color"));
        auto layout = new QVBoxLayout(&dialog);
        auto combo = new QComboBox(&dialog);
        combo->setIconSize(QSize(20, 15));
        for (const GColorNamePair& pair : restriction) {
            QPixmap pixmap(20, 15);
            pixmap.fill(pair.getColor());
            combo->addItem(QIcon(pixmap), pair.getName(), pair.getColor());
            if (pair.getColor() == current)
                combo->setCurrentIndex(combo->count() - 1);
        }
        auto buttons
            = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(combo);
        layout->addWidget(buttons);
        if (dialog.exec() == QDialog::Accepted)
            chosen = combo->currentData().value<QColor>();
    }
    if (chosen.isValid() && chosen != current) {
        setColor(chosen);
        emit colorChanged();
    }
}
