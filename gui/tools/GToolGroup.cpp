#include "gui/tools/GToolGroup.h"

#include <QGridLayout>
#include <QToolButton>

GToolGroup::GToolGroup(QWidget* parent)
    : QWidget(parent)
    , grid(new QGridLayout(this))
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
}

GToolGroup::~GToolGroup() = default;

void GToolGroup::addButton(QToolButton* button)
{
    const int count = buttons.size();
    buttons.append(button);
    grid->addWidget(button, count / 2, count % 2);
    setFixedSize(sizeHint());
}
