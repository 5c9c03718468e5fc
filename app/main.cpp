// Entry of the main program Vemora.
#include "app/VRXMain.h"
#include "app/VemoraApp.h"

#include <QStringList>

namespace {
// The program shows its messages in its own windows; Qt's and its own debug output go nowhere.
void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }
} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(discardMessages);
    // The OpenGL views are native windows; their siblings (the welcome page among them) must not be.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    auto* application = new VemoraApp(argc, argv);
    // Qt decodes the command line, so paths outside the local code page survive; the program path comes
    // first.
    auto* args = new QStringList(QCoreApplication::arguments());
    auto* run = new VRXMain(application, argc, *args, argv);
    const int code = run->exitCode();
    delete run;
    delete args;
    delete application;
    return code;
}
