#pragma once
// The start-up object of the main program: its constructor runs the program's whole life, from the
// splash window to the kernel's shut-down.

#include <QObject>
#include <QStringList>

class VemoraApp;

class VRXMain : public QObject
{
    Q_OBJECT
public:
    VRXMain(VemoraApp* application, int argc, const QStringList& args, char** argv);

    /// What the event loop ended with; a script sets it through the exit it asks for.
    int exitCode() const { return code; }

private:
    int code = 0;
};
