// Model scripts: their column, record, deletion and the program they run.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKScript.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QFile>
#include <QStringList>

namespace {
// Reaches the program a script would run.
// Reaches the protected steps through member pointers, so no script is taken for this class.
class ScriptAccess : public GKScript
{
public:
    static QString initFile(const GKScript* script) { return (script->*(&ScriptAccess::readInitFile))(); }
    static QString program(const GKScript* script) { return (script->*(&ScriptAccess::buildProgram))(); }
};

QString initFilePath()
{
    return GKSystem::getSystem().getResourcesHome() + "/shared/scripts/model/initial.py";
}

// Replaces the initial program of the test home for one test and puts it back afterwards.
class InitFileSwap
{
public:
    explicit InitFileSwap(const QByteArray* contents)
        : saved(readAll())
    {
        QFile::remove(initFilePath());
        if (contents) {
            QFile file(initFilePath());
            if (file.open(QIODevice::WriteOnly))
                file.write(*contents);
        }
    }
    ~InitFileSwap()
    {
        QFile file(initFilePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(saved);
    }

private:
    static QByteArray readAll()
    {
        QFile file(initFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray saved;
};
} // namespace

class GKScriptTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        scriptType = type("GKScript");
        scriptType->setVersion(1001);
    }

    // The tables a project header would carry.
    void prepare(GKDataStream& stream, unsigned int scriptVersion)
    {
        setHeaderTables(stream, model);
        stream.setTypeVersion("GKObject", 1003);
        stream.setTypeVersion("GKScript", scriptVersion);
    }

    GKScript* newScript(const QString& code)
    {
        auto* script = dynamic_cast<GKScript*>(model->newObject(scriptType));
        if (script)
            script->setCode(code);
        return script;
    }

    GKType* scriptType = nullptr;
};

TEST_F(GKScriptTest, CodeColumnIsInternalReadOnlyAndAnswersTheCode)
{
    GKColumn* code = model->getColumn("GKScript::codeAtt");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code, GKScript::codeAtt);
    EXPECT_EQ(code->getExternalName(), "Code");
    EXPECT_EQ(code->getColumnType(), GKColumn::String);
    EXPECT_EQ(code->getStoreType(), GKColumn::eInternal);
    EXPECT_FALSE(code->isEditable());
    EXPECT_FALSE(code->isDynamic());

    GKScript* script = newScript("print('x')\n");
    ASSERT_NE(script, nullptr);
    script->setName("report");
    EXPECT_EQ(script->getDataValueString(code), "print('x')\n");
    // Other columns are the object's own.
    EXPECT_EQ(script->getDataValueString(GKObject::nameAtt), "report");
    EXPECT_EQ(script->getDataValueString(nullptr), QString());

    // With another model set up later the static column is that model's; this one's still answers.
    GKModel* other = createModel();
    other->registerType("GKScript", "GKObject");
    EXPECT_NE(GKScript::codeAtt, code);
    EXPECT_EQ(script->getDataValueString(code), "print('x')\n");
    delete other;
}

TEST_F(GKScriptTest, RecordKeepsTheContextMenuTypeFromVersion1001)
{
    GKScript* script = newScript("x = 1\r\ny = 2\n");
    ASSERT_NE(script, nullptr);
    script->setName("tidy");
    script->setContextMenuType("GKSection");
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out, 1001);
        script->store(out);
    }

    struct Case
    {
        unsigned int version;
        QString contextMenuType;
    };
    for (const Case& c : { Case { 1001, "GKSection" }, Case { 1000, QString() } }) {
        GKDataStream in(data);
        prepare(in, c.version);
        GKScript read;
        read.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.version;
        EXPECT_EQ(read.getName(), "tidy") << c.version;
        EXPECT_EQ(read.getCode(), "x = 1\r\ny = 2\n") << c.version;
        EXPECT_EQ(read.getContextMenuType(), c.contextMenuType) << c.version;
    }

    // A record cut short fails the stream instead of inventing code.
    GKDataStream cut(data.left(data.size() - 6));
    prepare(cut, 1001);
    GKScript read;
    read.restore(cut);
    EXPECT_NE(cut.status(), QDataStream::Ok);
    EXPECT_EQ(read.getContextMenuType(), QString());
}

TEST_F(GKScriptTest, DeletionCommandTakesTheScriptOutOfTheScriptsFolder)
{
    GKFolder* scripts = model->getCreateRootFolder()->createFolder("Scripts", "GKModel::top::scripts", false);
    GKScript* script = newScript("pass\n");
    ASSERT_NE(script, nullptr);
    scripts->append(script);
    const unsigned int id = script->getId();

    GKObjectDelCmd* command = script->getDelCmd();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getObject(), script);
    command->doit();
    command->setDone(true);
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_FALSE(scripts->isInside(script));
    command->undoit();
    command->setDone(false);
    EXPECT_EQ(model->getCatalog().find(id), script);
    EXPECT_TRUE(scripts->isInside(script));
    delete command;

    // A script outside any model gets a command without a folder.
    GKScript loose;
    GKObjectDelCmd* looseCommand = loose.getDelCmd();
    EXPECT_EQ(looseCommand->getObject(), &loose);
    delete looseCommand;
}

TEST_F(GKScriptTest, ProgramIsTheInitialProgramThePathLinesAndTheCode)
{
    const QByteArray init = "import sys\n";
    InitFileSwap swap(&init);
    GKSystem& system = GKSystem::getSystem();
    model->setDocumentFileName("/projects/city/city.vrx");

    GKScript* script = newScript("a = 1\r\nb = 2\rc = 3\n");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(ScriptAccess::initFile(script), "import sys\n");
    const auto pair = [](const QString& folder) {
        return QString("if GKAlreadyInPath( sys.path, \"%1\"  ) == False:\n\tsys.path.append( \"%1\" )\n")
            .arg(folder);
    };
    const QString code = "a = 1\n\nb = 2\nc = 3\n";
    EXPECT_EQ(ScriptAccess::program(script),
        "import sys\n" + pair("/projects/city") + pair(system.getPluginsHome())
            + pair(system.getResourcesHome() + "/shared/scripts") + "\n" + code);

    // Without a model only the installation's folders.
    ScriptAccess loose;
    loose.setCode("pass\n");
    EXPECT_EQ(ScriptAccess::program(&loose),
        "import sys\n" + pair(system.getPluginsHome()) + pair(system.getResourcesHome() + "/shared/scripts")
            + "\npass\n");
}

TEST_F(GKScriptTest, WithoutAnInitialProgramTheCodeRunsAlone)
{
    const QByteArray empty;
    for (const QByteArray* contents : { static_cast<const QByteArray*>(nullptr), &empty }) {
        InitFileSwap swap(contents);
        GKScript* script = newScript("x = 1\r\n");
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(ScriptAccess::initFile(script), QString());
        EXPECT_EQ(ScriptAccess::program(script), "x = 1\n\n");
    }
}

TEST_F(GKScriptTest, FolderNamesCannotEndTheirLiteral)
{
    const QByteArray init = "import sys\n";
    InitFileSwap swap(&init);
    model->setDocumentFileName(QString::fromUtf8("/p/a\"b\\c\nd\xc3\xa9\xf0\x9f\x9a\x97/net.vrx"));
    GKScript* script = newScript("pass\n");
    ASSERT_NE(script, nullptr);
    const QString program = ScriptAccess::program(script);
    EXPECT_TRUE(program.contains("sys.path, \"/p/a\\\"b\\\\c\\x0ad\\xe9\\U0001f697\"  ) == False:\n"))
        << qPrintable(program);
    // The name adds no line of its own.
    EXPECT_EQ(program.count('\n'), 1 + 6 + 1 + 1);
}

TEST_F(GKScriptTest, RunningWithoutAnInterpreterIsAnError)
{
    if (Py_IsInitialized())
        GTEST_SKIP() << "an interpreter runs in this process";
    GKScript* script = newScript("x = 1\n");
    ASSERT_NE(script, nullptr);
    script->setName("lonely");
    GKObject* target = model->newObject(scriptType);
    const QList<GKObject*> objects { target };
    const int before = model->getLog().getEntries().size();
    script->execute(target, &objects);
    ASSERT_EQ(model->getLog().getEntries().size(), before + 1);
    EXPECT_EQ(model->getLog().getEntries().last()->getType(), GKLogEntry::eError);
    EXPECT_TRUE(model->getLog().getEntries().last()->getText().contains("lonely"));
    EXPECT_EQ(GKSystem::getSystem().getActiveTarget(), nullptr);
    EXPECT_EQ(GKSystem::getSystem().getActiveSelection(), nullptr);
}
