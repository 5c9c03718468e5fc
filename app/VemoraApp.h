#pragma once
// The application object of the main program: keeps the main window and the file a desktop asked
// to open before the window could take it.

#include <QApplication>
#include <QString>

class GGui;

class VemoraApp : public QApplication
{
    Q_OBJECT
public:
    VemoraApp(int& argc, char** argv);

    void setGui(GGui* value) { gui = value; }
    QString pendingFile() const { return pending; }

protected:
    /// File-open events open the file once the window is shown; before, the latest one is kept.
    bool event(QEvent* event) override;

private:
    GGui* gui;
    QString pending;
};
