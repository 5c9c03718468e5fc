#pragma once
// The widgets of the simulation control dialog.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ui {

class GQTTulvexSimControlDialog
{
    Q_DECLARE_TR_FUNCTIONS(GQTTulvexSimControlDialog)
public:
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* beginButton = nullptr;
    QPushButton* runButton = nullptr;
    QPushButton* stepButton = nullptr;
    QPushButton* forwardButton = nullptr;
    QPushButton* pauseButton = nullptr;
    QPushButton* recordButton = nullptr;
    QPushButton* moreButton = nullptr;
    QFrame* extensionFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QComboBox* speedCB = nullptr;
    QComboBox* smoothnesCombo = nullptr;
    QCheckBox* stopAtCheck = nullptr;
    QDateTimeEdit* stopAtTime = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("GQTTulvexSimControlDialog"));
        dialog->resize(541, 80);
        vboxLayout = new QVBoxLayout(dialog);
        vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
        vboxLayout->setSpacing(0);
        vboxLayout->setContentsMargins(0, 0, 0, 0);
        hboxLayout = new QHBoxLayout();
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
        hboxLayout->setSpacing(0);
        hboxLayout->setContentsMargins(0, 0, 0, 0);
        hboxLayout->addItem(new QSpacerItem(16, 24, QSizePolicy::Fixed, QSizePolicy::Minimum));
        const QFont clock(QStringLiteral("Courier New"), 9);
        dateLabel = label(dialog, "dateLabel", QString(), clock);
        hboxLayout->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        timeLabel = label(dialog, "timeLabel", QStringLiteral("00:00:00"), clock);
        hboxLayout->addItem(new QSpacerItem(16, 24, QSizePolicy::Fixed, QSizePolicy::Minimum));
        beginButton = button(dialog, "beginButton", ":/images/rewind.png");
        runButton = button(dialog, "runButton", ":/images/play.png");
        runButton->setAutoDefault(true);
        runButton->setDefault(true);
        stepButton = button(dialog, "stepButton", ":/images/step.png");
        forwardButton = button(dialog, "forwardButton", ":/images/fast.png");
        pauseButton = button(dialog, "pauseButton", ":/images/stop.png");
        recordButton = button(dialog, "recordButton", ":/images/record.png");
        recordButton->setCheckable(true);
        hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        moreButton = new QPushButton(tr("More"), dialog);
        moreButton->setObjectName(QStringLiteral("moreButton"));
        hboxLayout->addWidget(moreButton);
        vboxLayout->addLayout(hboxLayout);

        extensionFrame = new QFrame(dialog);
        extensionFrame->setObjectName(QStringLiteral("extensionFrame"));
        extensionFrame->setFrameShape(QFrame::NoFrame);
        extensionFrame->setFrameShadow(QFrame::Plain);
        gridLayout = new QGridLayout(extensionFrame);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        speedCB = new QComboBox(extensionFrame);
        speedCB->setObjectName(QStringLiteral("speedCB"));
        speedCB->addItems({ tr("Faster Speed"), tr("Real Speed"), tr("Real Speed x 2"), tr("Real Speed x 3"),
            tr("Real Speed x 4"), tr("Real Speed x 5") });
        gridLayout->addWidget(speedCB, 0, 0, 1, 2);
        smoothnesCombo = new QComboBox(extensionFrame);
        smoothnesCombo->setObjectName(QStringLiteral("smoothnesCombo"));
        smoothnesCombo->addItems(
            { tr("Very Coarse"), tr("Coarse"), tr("Smoothness Off"), tr("Fine"), tr("Very Fine") });
        smoothnesCombo->setCurrentIndex(0);
        gridLayout->addWidget(smoothnesCombo, 0, 2);
        stopAtCheck = new QCheckBox(tr("Stop At:"), extensionFrame);
        stopAtCheck->setObjectName(QStringLiteral("stopAtCheck"));
        gridLayout->addWidget(stopAtCheck, 1, 0);
        stopAtTime = new QDateTimeEdit(extensionFrame);
        stopAtTime->setObjectName(QStringLiteral("stopAtTime"));
        stopAtTime->setEnabled(false);
        stopAtTime->setMinimumWidth(210);
        gridLayout->addWidget(stopAtTime, 1, 1);
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
        vboxLayout->addWidget(extensionFrame);

        QObject::connect(stopAtCheck, &QCheckBox::toggled, stopAtTime, &QWidget::setEnabled);
    }

private:
    QLabel* label(QDialog* dialog, const char* name, const QString& text, const QFont& font)
    {
        auto* made = new QLabel(text, dialog);
        made->setObjectName(QLatin1String(name));
        made->setFont(font);
        hboxLayout->addWidget(made);
        return made;
    }

    QPushButton* button(QDialog* dialog, const char* name, const char* icon)
    {
        auto* made = new QPushButton(dialog);
        made->setObjectName(QLatin1String(name));
        made->setIcon(QIcon(QLatin1String(icon)));
        made->setFlat(true);
        made->setAutoDefault(false);
        hboxLayout->addWidget(made);
        return made;
    }
};

} // namespace Ui
