#include "gui/appwindows/GKWelcomeWidget.h"

#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

GKWelcomeWidget::GKWelcomeWidget(QWidget* parent)
    : QWidget(parent)
    , gui(nullptr)
    , recent(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("<h2>Welcome to Vemora 6.1</h2>"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(title);
    recent->setAlignment(Qt::AlignCenter);
    recent->setTextFormat(Qt::PlainText);
    layout->addWidget(recent);
    layout->addStretch(2);
}

GKWelcomeWidget::~GKWelcomeWidget() = default;

void GKWelcomeWidget::setup(GGui* mainWindow)
{
    gui = mainWindow;
    templates = QStringList { QStringLiteral("_none_") };
    const QDir folder(GKSystem::getSystem().getResourcesHome() + QStringLiteral("/shared/templates"));
    for (const QFileInfo& file : folder.entryInfoList({ QStringLiteral("*.vrx") }, QDir::Files, QDir::Name))
        templates.append(file.absoluteFilePath());
    QStringList lines;
    const QString history
        = GKSystem::getSystem().getPreferences().getValue(QStringLiteral("GGui::General::OpenHistory"));
    for (const QString& entry : history.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        lines.append(entry.section(QLatin1Char('^'), 0, 0));
    recent->setText(lines.isEmpty()
            ? QString()
            : tr("Recent projects:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

QString GKWelcomeWidget::getFirstTemplate() const
{
    return templates.isEmpty() ? QString() : templates.first();
}
