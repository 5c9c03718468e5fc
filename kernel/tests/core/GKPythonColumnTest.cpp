// Python attribute columns against a running interpreter.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
GKObject* plainFactory(GKModel*, GKType*)
{
    return new GKObject();
}

// The script wrapper of an object: here simply its id as a Python integer.
void* buildWrapper(const GKObject* object)
{
    return PyLong_FromUnsignedLong(object->getId());
}
}

class GKPythonColumnTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        startedHere = !Py_IsInitialized();
        if (startedHere)
            Py_Initialize();
        GKSystem::getSystem().registerPythonBuildResults(buildWrapper);
        owner = type("Scripted");
        owner->setFactory(plainFactory);
    }

    void TearDown() override
    {
        GKSystem::getSystem().registerPythonBuildResults(nullptr);
        VemoraModelTest::TearDown();
        if (startedHere)
            Py_FinalizeEx();
    }

    GKColumn* pythonColumn(const char* name, GKColumn::Type valueType, const QString& code)
    {
        GKColumn* column = owner->addColumn(QString("Scripted::%1Att").arg(name), name, valueType,
                                            GKColumn::ePythonFunction);
        column->setPythonCode(code);
        return column;
    }

    bool startedHere = false;
    GKType* owner = nullptr;
};

TEST_F(GKPythonColumnTest, ValuesComeFromEvalAttr)
{
    GKColumn* twice = pythonColumn("twice", GKColumn::Int, "def eval_attr(o):\r    return o * 2\r");
    GKColumn* half = pythonColumn("half", GKColumn::Double, "def eval_attr(o):\n    return o / 2\n");
    GKColumn* even = pythonColumn("even", GKColumn::Bool, "def eval_attr(o):\n    return o % 2 == 0\n");
    GKColumn* notBool = pythonColumn("notBool", GKColumn::Bool, "def eval_attr(o):\n    return 1\n");
    GKColumn* label = pythonColumn("label", GKColumn::String, "def eval_attr(o):\n    return 'id %d' % o\n");
    ASSERT_NE(twice->getPythonFunction(), nullptr);

    GKObject* object = model->newObject(owner);
    const unsigned int id = object->getId();
    EXPECT_EQ(object->getDataValueInt(twice), int(id) * 2);
    EXPECT_DOUBLE_EQ(object->getDataValueDouble(half), id / 2.0);
    EXPECT_EQ(object->getDataValueBool(even), id % 2 == 0);
    EXPECT_FALSE(object->getDataValueBool(notBool));
    EXPECT_EQ(object->getDataValueString(label), QString("id %1").arg(id));

    bool owned = false;
    QVariant* value = object->getDataValue(twice, &owned);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(owned);
    EXPECT_EQ(value->toInt(), int(id) * 2);
    delete value;
}

TEST_F(GKPythonColumnTest, FailuresGiveDefaultsAndLogTheError)
{
    GKLog& log = GKSystem::getSystem().getLog();
    const int before = log.getEntries().size();
    GKColumn* broken = pythonColumn("broken", GKColumn::Int, "def eval_attr(o)\n    return 1\n");
    EXPECT_EQ(broken->getPythonFunction(), nullptr);
    EXPECT_EQ(log.getEntries().size(), before + 1);
    EXPECT_EQ(log.getEntries().last()->getType(), GKLogEntry::eError);

    GKColumn* missing = pythonColumn("missing", GKColumn::Int, "def other(o):\n    return 1\n");
    EXPECT_EQ(missing->getPythonFunction(), nullptr);

    GKColumn* raising = pythonColumn("raising", GKColumn::Int, "def eval_attr(o):\n    raise ValueError('x')\n");
    ASSERT_NE(raising->getPythonFunction(), nullptr);
    GKObject* object = model->newObject(owner);
    EXPECT_EQ(object->getDataValueInt(raising), 0);
    EXPECT_EQ(object->getDataValueInt(broken), 0);
    EXPECT_FALSE(PyErr_Occurred());

    // Without a wrapper for the object the column gives its default.
    GKSystem::getSystem().registerPythonBuildResults(nullptr);
    GKColumn* fine = pythonColumn("fine", GKColumn::Int, "def eval_attr(o):\n    return 5\n");
    EXPECT_EQ(object->getDataValueInt(fine), 0);
}
