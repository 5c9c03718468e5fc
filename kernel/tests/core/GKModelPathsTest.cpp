// Finding files named by a project after the project moved: search paths first, then the user.
#include "kernel/core/GKMissingFileDialog.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/support/GKModelTestAccess.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Answers the next missing-file dialog once it is shown; counts the dialogs answered.
void answerNextDialog(int* shown, const std::function<void(GKMissingFileDialog*)>& answer)
{
    QTimer::singleShot(0, [shown, answer]() {
        auto* dialog = qobject_cast<GKMissingFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            answerNextDialog(shown, answer);
            return;
        }
        ++*shown;
        answer(dialog);
    });
}
}

class GKModelPathsTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        GKMissingFileDialog::startOpenOperation();
        GKSystem::getSystem().setInHideMode(false);
        model->setDocumentFileName(folder.path() + "/project/net.vrx");
        touch(model->getDocumentFileName());
    }

    void TearDown() override
    {
        model->setGui(nullptr);
        VemoraModelTest::TearDown();
    }

    QTemporaryDir folder;
};

TEST_F(GKModelPathsTest, AnExistingFileNeedsNoSearch)
{
    QString path = model->getDocumentFileName();
    EXPECT_TRUE(model->checkAndFixPath(path, "Image"));
    EXPECT_EQ(path, model->getDocumentFileName());
    EXPECT_TRUE(GKModelTestAccess::searchPaths(*model).isEmpty());
}

TEST_F(GKModelPathsTest, FilesMovedWithTheProjectAreFoundAtAnyDepth)
{
    touch(folder.path() + "/project/images/2020/aerial.png");
    touch(folder.path() + "/beside.png");
    QString deep = "/old/machine/images/aerial.png";
    EXPECT_TRUE(model->checkAndFixPath(deep, "Image"));
    EXPECT_EQ(deep, folder.path() + "/project/images/2020/aerial.png");
    QString windows = "C:\\old\\beside.png";
    EXPECT_TRUE(model->checkAndFixPath(windows, "Image")) << "the project folder's parent is searched too";
    EXPECT_EQ(windows, folder.path() + "/beside.png");

    const QStringList& paths = GKModelTestAccess::searchPaths(*model);
    ASSERT_EQ(paths.size(), 4);
    EXPECT_EQ(paths.at(0), folder.path() + "/project");
    EXPECT_EQ(paths.at(1), folder.path() + "/project/images");
    EXPECT_EQ(paths.at(2), folder.path() + "/project/images/2020");
    EXPECT_EQ(paths.at(3), folder.path());

    // Without a window nobody is asked.
    QString missing = "/old/none.png";
    EXPECT_FALSE(model->checkAndFixPath(missing, "Image"));
    EXPECT_EQ(missing, "/old/none.png");
}

TEST_F(GKModelPathsTest, APickedFileTeachesWhereTheOthersAre)
{
    QWidget window;
    model->setGui(reinterpret_cast<GGui*>(&window));
    const QString elsewhere = folder.path() + "/elsewhere";
    touch(elsewhere + "/a.csv");
    touch(elsewhere + "/b.csv");
    int shown = 0;
    answerNextDialog(&shown, [elsewhere](GKMissingFileDialog* dialog) {
        dialog->selectFile(elsewhere + "/a.csv");
        static_cast<QDialog*>(dialog)->accept();
    });
    QString first = "/old/a.csv";
    EXPECT_TRUE(model->checkAndFixPath(first, "Data"));
    EXPECT_EQ(first, elsewhere + "/a.csv");
    EXPECT_EQ(shown, 1);

    QString second = "/old/b.csv";
    EXPECT_TRUE(model->checkAndFixPath(second, "Data"));
    EXPECT_EQ(second, elsewhere + "/b.csv");
    EXPECT_EQ(shown, 1) << "found without a dialog";
}

TEST_F(GKModelPathsTest, UncheckingTheBoxStopsTheQuestionsUntilTheNextOpening)
{
    QWidget window;
    model->setGui(reinterpret_cast<GGui*>(&window));
    int shown = 0;
    QString title;
    answerNextDialog(&shown, [&title](GKMissingFileDialog* dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QCheckBox*>()->setChecked(false);
        dialog->reject();
    });
    QString path = "/old/x.csv";
    EXPECT_FALSE(model->checkAndFixPath(path, QString()));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, "Missing File x.csv");
    EXPECT_TRUE(GKMissingFileDialog::findCancelled());
    EXPECT_EQ(path, "/old/x.csv");

    QString other = "/old/y.csv";
    EXPECT_FALSE(model->checkAndFixPath(other, "Data"));
    EXPECT_EQ(shown, 1) << "no further dialog";

    GKMissingFileDialog::startOpenOperation();
    EXPECT_FALSE(GKMissingFileDialog::findCancelled());
    answerNextDialog(&shown, [](GKMissingFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(model->checkAndFixPath(other, "Data"));
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(GKMissingFileDialog::findCancelled()) << "a cancel with the box checked keeps asking";
}
