#include "gui/legend/GLegendWindow.h"

#include "kernel/scene/GKViewMode.h"

GLegendWindow::GLegendWindow(QWidget* parent)
    : QLabel(parent)
    , gui(nullptr)
    , view(nullptr)
    , mode(nullptr)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

GLegendWindow::~GLegendWindow() = default;

void GLegendWindow::setMode(GView* shownView, GKViewMode* shownMode)
{
    view = shownView;
    mode = shownMode;
    setText(mode ? mode->getName() : QString());
}
