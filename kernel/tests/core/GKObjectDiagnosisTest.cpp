#include "kernel/core/GKObjectDiagnosis.h"
#include "kernel/commands/scenario/GKAuthorityDelCmd.h"
#include "kernel/core/GKAttributeSetter.h"
#include "kernel/core/GKAuthority.h"
#include "kernel/core/GKLog.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QSignalSpy>

class GKObjectDiagnosisTest : public VemoraModelTest
{
};

TEST_F(GKObjectDiagnosisTest, DiagnosisCollectsMessagesInOrder)
{
    GKObjectDiagnosis diagnosis;
    EXPECT_TRUE(diagnosis.isEmpty());
    EXPECT_EQ(diagnosis.getTarget(), nullptr);

    diagnosis.addMessage(GKObjectDiagnosisMessages::eWarning, "check lanes");
    ASSERT_EQ(diagnosis.getMessages().size(), 1);
    EXPECT_EQ(diagnosis.getMessages()[0].getType(), GKObjectDiagnosisMessages::eWarning);
    EXPECT_EQ(diagnosis.getMessages()[0].getText(), "check lanes");

    GKObjectDiagnosisMessages message;
    EXPECT_EQ(int(message.getType()), 0);
    message.setMessage(GKObjectDiagnosisMessages::eError, "broken");
    diagnosis.addMessage(message);
    GKObjectDiagnosis copy = diagnosis;
    EXPECT_EQ(copy.getMessages().size(), 2);
    EXPECT_EQ(copy.getMessages()[1].getText(), "broken");
}

TEST_F(GKObjectDiagnosisTest, LogTurnsMessagesIntoEntries)
{
    GKObjectDiagnosis diagnosis;
    diagnosis.addMessage(GKObjectDiagnosisMessages::eWarning, "w");
    diagnosis.addMessage(GKObjectDiagnosisMessages::GKObjectDiagnosisMessagesType(0), "plain");
    diagnosis.addMessage(GKObjectDiagnosisMessages::eError, "e");
    diagnosis.addMessage(GKObjectDiagnosisMessages::eInformation, "i");

    GKLog log;
    QSignalSpy changed(&log, &GKLog::changed);
    log.addDiagnosisMessage(diagnosis);
    ASSERT_EQ(log.getEntries().size(), 4);
    EXPECT_EQ(log.getEntries()[0]->getType(), GKLogEntry::eWarning);
    EXPECT_EQ(log.getEntries()[1]->getType(), GKLogEntry::eText);
    EXPECT_EQ(log.getEntries()[2]->getType(), GKLogEntry::eError);
    EXPECT_EQ(log.getEntries()[3]->getType(), GKLogEntry::eInfo);
    EXPECT_EQ(log.getEntries()[1]->getText(), "plain");
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(GKObjectDiagnosisTest, AttributeSetterBooleans)
{
    bool target = false;
    EXPECT_TRUE(GKAttributeSetter::setBool(target, "TRUE", GKAttributeSetter::eLeaveValue, false));
    EXPECT_TRUE(target);
    EXPECT_TRUE(GKAttributeSetter::setBool(target, "False", GKAttributeSetter::eLeaveValue, true));
    EXPECT_FALSE(target);

    target = false;
    EXPECT_FALSE(GKAttributeSetter::setBool(target, "yes", GKAttributeSetter::eSetDefault, true));
    EXPECT_TRUE(target);
    EXPECT_FALSE(GKAttributeSetter::setBool(target, "no", GKAttributeSetter::eLeaveValue, false));
    EXPECT_TRUE(target);
    EXPECT_FALSE(GKAttributeSetter::setBool(target, QString(), GKAttributeSetter::eSetDefault, false));
    EXPECT_FALSE(target);
}

TEST_F(GKObjectDiagnosisTest, AttributeSetterNumbersEnumsAndColours)
{
    double real = 1.0;
    EXPECT_TRUE(GKAttributeSetter::setDouble(real, "2.5", GKAttributeSetter::eLeaveValue, 0.0f));
    EXPECT_DOUBLE_EQ(real, 2.5);
    EXPECT_FALSE(GKAttributeSetter::setDouble(real, "", GKAttributeSetter::eSetDefault, 0.25f));
    EXPECT_DOUBLE_EQ(real, 0.25);

    float single = 0.0f;
    EXPECT_TRUE(GKAttributeSetter::setFloat(single, "-3.5", GKAttributeSetter::eLeaveValue, 1.0f));
    EXPECT_FLOAT_EQ(single, -3.5f);
    EXPECT_FALSE(GKAttributeSetter::setFloat(single, "x", GKAttributeSetter::eLeaveValue, 1.0f));
    EXPECT_FLOAT_EQ(single, -3.5f);

    int position = 7;
    const QStringList values = {"Right", "Left"};
    EXPECT_TRUE(GKAttributeSetter::setEnum(position, "Left", values, GKAttributeSetter::eLeaveValue, 0));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(GKAttributeSetter::setEnum(position, "left", values, GKAttributeSetter::eSetDefault, 0));
    EXPECT_EQ(position, 0);

    QColor colour(Qt::black);
    EXPECT_TRUE(GKAttributeSetter::setColor(colour, "#ff8000", GKAttributeSetter::eLeaveValue, Qt::white));
    EXPECT_EQ(colour, QColor(255, 128, 0));
    EXPECT_TRUE(GKAttributeSetter::setColor(colour, "red", GKAttributeSetter::eLeaveValue, Qt::white));
    EXPECT_EQ(colour, QColor(Qt::red));
    EXPECT_FALSE(GKAttributeSetter::setColor(colour, "#zz", GKAttributeSetter::eSetDefault, Qt::white));
    EXPECT_EQ(colour, QColor(Qt::white));
}

TEST_F(GKObjectDiagnosisTest, AuthoritiesComeFromTheirFactoryAndDeleteThroughTheirCommand)
{
    GKType* authority = type("GKAuthority");
    GKObject* object = model->newObject(authority);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<GKAuthority*>(object), nullptr);
    GKObjectDelCmd* deletion = object->getDelCmd();
    EXPECT_NE(dynamic_cast<GKAuthorityDelCmd*>(deletion), nullptr);
    EXPECT_EQ(deletion->getObject(), object);
    delete deletion;
}
