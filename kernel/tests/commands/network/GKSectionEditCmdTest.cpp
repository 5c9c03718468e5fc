// The commands that record a section edit made with the mouse: vertex moves with what lies on the section,
// lane width, end-line angles and solid lines; each drag merges into one undo step.
#include "kernel/commands/network/GKSectionChangeEntranceOrExitLineCmd.h"
#include "kernel/commands/network/GKSectionChangeGeoCmd.h"
#include "kernel/commands/network/GKSectionChangeLaneWidthCmd.h"
#include "kernel/commands/network/GKSectionSolidLineChangeCmd.h"
#include "kernel/commands/network/GKSectionTranslateVertexCmd.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/tests/commands/CommandTestSupport.h"

class GKSectionEditCmdTest : public CommandModelTest
{
protected:
    GKDetector* detectorOn(GKSection* section, float position, float length)
    {
        auto* detector = create<GKDetector>("GKDetector");
        detector->setSection(section);
        detector->setLength(length);
        detector->setPosition(position);
        return detector;
    }

    GKSectionLaneSolid& solidOn(GKSection* section, unsigned int lane, double position, double length)
    {
        GKSectionLaneSolid solid;
        solid.setPosition(position);
        solid.setLength(length);
        section->getLane(lane).addSolidLine(solid);
        return section->getLane(lane).getSolidLines().last();
    }

    /// Records a lengthening by 2 at the last vertex, already made, as a drag's release does.
    void dragEnd(GKSection* section, const QVector<GKSectionTranslateVertexCmd::ObjectMove>& moves)
    {
        const int last = int(section->nbPoints()) - 1;
        auto* command = new GKSectionTranslateVertexCmd();
        command->setData(section, { last }, GKPoint(2.0, 0, 0));
        command->setObjectMoves(moves);
        model->getCommander().addDoneCommand(command);
    }

    /// The number of undo steps: undone one by one, then redone.
    int undoEntries()
    {
        GKCommander& commander = model->getCommander();
        int count = 0;
        while (!commander.undoName().isEmpty()) {
            commander.undoCommand();
            ++count;
        }
        for (int i = 0; i < count; ++i)
            commander.doCommand();
        return count;
    }
};

TEST_F(GKSectionEditCmdTest, SolidLinesAreFittedToTheirLanesExtent)
{
    struct Case
    {
        const char* what;
        float initial, final;
        double position, length;
        double fittedPosition, fittedLength;
    };
    const Case cases[] = {
        { "exit side lane over the last 30", -30, 0, 20, 50, 70, 30 },
        { "beyond the end of a full lane", 0, 0, 120, 10, 98, 2 },
        { "within its lane", 0, 0, 10, 20, 10, 20 },
        { "entrance side lane of 40", 0, 40, 30, 20, 30, 10 },
    };
    for (const Case& c : cases) {
        GKSection* section = straightSection(100, 2);
        section->getLane(0).setOffsets(c.initial, c.final);
        GKSectionLaneSolid& solid = solidOn(section, 0, c.position, c.length);
        GKSectionChangeGeoCmd fit;
        fit.setSection(section);
        fit.doit();
        EXPECT_DOUBLE_EQ(solid.getPosition(), c.fittedPosition) << c.what;
        EXPECT_DOUBLE_EQ(solid.getLength(), c.fittedLength) << c.what;
        fit.undoit();
        EXPECT_DOUBLE_EQ(solid.getPosition(), c.position) << c.what;
        EXPECT_DOUBLE_EQ(solid.getLength(), c.length) << c.what;
    }
}

TEST_F(GKSectionEditCmdTest, SuccessiveVertexDragsMakeOneStepThatPutsTheDetectorBack)
{
    GKSection* section = straightSection(100, 2);
    GKDetector* detector = detectorOn(section, 80, 5);
    // Each drag lengthens the section by 2 and keeps the detector at its distance from the end; the drawer
    // hands over what the drag moved, with the position it had before.
    for (int drag = 0; drag < 3; ++drag) {
        const float before = detector->getPosition();
        section->setPoint(1, GKPoint(section->getPoint(1).x + 2.0, 0, 0));
        detector->setPosition(before + 2.0f);
        dragEnd(section, { { detector, before, before + 2.0f } });
    }
    ASSERT_EQ(undoEntries(), 1);
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Translate Section Point"));
    EXPECT_DOUBLE_EQ(section->getPoint(1).x, 106.0);
    EXPECT_FLOAT_EQ(detector->getPosition(), 86.0f);

    model->getCommander().undoCommand();
    EXPECT_DOUBLE_EQ(section->getPoint(1).x, 100.0);
    EXPECT_FLOAT_EQ(detector->getPosition(), 80.0f);
    model->getCommander().doCommand();
    EXPECT_DOUBLE_EQ(section->getPoint(1).x, 106.0);
    EXPECT_FLOAT_EQ(detector->getPosition(), 86.0f);
}

TEST_F(GKSectionEditCmdTest, UndoingAVertexMovePutsSolidLinesBackAsBeforeTheDrag)
{
    GKSection* section = straightSection(100, 2);
    GKSectionLaneSolid& solid = solidOn(section, 0, 90, 10);
    // Shortened to 50: the fitted line moves to 48 and keeps 2.
    section->setPoint(1, GKPoint(50, 0, 0));
    auto* command = new GKSectionTranslateVertexCmd();
    command->setData(section, { 1 }, GKPoint(-50, 0, 0));
    model->getCommander().addDoneCommand(command);
    EXPECT_DOUBLE_EQ(solid.getPosition(), 48.0);
    EXPECT_DOUBLE_EQ(solid.getLength(), 2.0);
    model->getCommander().undoCommand();
    EXPECT_DOUBLE_EQ(section->getPoint(1).x, 100.0);
    EXPECT_DOUBLE_EQ(solid.getPosition(), 90.0);
    EXPECT_DOUBLE_EQ(solid.getLength(), 10.0);
}

TEST_F(GKSectionEditCmdTest, DraggedValuesMergePerSectionLineAndHandle)
{
    GKSection* section = straightSection(100, 2);
    GKSection* other = straightSection(50, 1);
    GKCommander& commander = model->getCommander();
    auto width = [&](GKSection* s, float now, float before) {
        s->setLaneWidth(now);
        auto* command = new GKSectionChangeLaneWidthCmd();
        command->setData(s, now, before);
        commander.addDoneCommand(command);
    };
    width(section, 3.6f, 3.5f);
    width(section, 4.0f, 3.6f);
    ASSERT_EQ(undoEntries(), 1);
    EXPECT_EQ(commander.undoName(), QStringLiteral("Width Lane Change"));
    width(other, 3.0f, 3.5f);
    ASSERT_EQ(undoEntries(), 2);
    commander.undoCommand();
    commander.undoCommand();
    EXPECT_FLOAT_EQ(section->getLaneWidth(), 3.5f);
    commander.doCommand();
    EXPECT_FLOAT_EQ(section->getLaneWidth(), 4.0f);
    commander.clear();

    auto turn = [&](int handle, double now, double before) {
        auto* command = new GKSectionChangeEntranceOrExitLineCmd();
        command->setData(section, now, before, handle);
        if (handle <= -6)
            section->setExitLineAngle(now);
        else
            section->setEntranceLineAngle(now);
        commander.addDoneCommand(command);
    };
    turn(-6, 0.2, 0.0);
    turn(-6, 0.4, 0.2);
    ASSERT_EQ(undoEntries(), 1);
    EXPECT_EQ(commander.undoName(), QStringLiteral("Exit Line Angle Change"));
    turn(-4, 0.3, 0.0);
    ASSERT_EQ(undoEntries(), 2);
    EXPECT_EQ(commander.undoName(), QStringLiteral("Entrance Line Angle Change"));
    commander.undoCommand();
    commander.undoCommand();
    EXPECT_DOUBLE_EQ(section->getExitLineAngle(), 0.0);
    EXPECT_DOUBLE_EQ(section->getEntranceLineAngle(), 0.0);
    commander.doCommand();
    EXPECT_DOUBLE_EQ(section->getExitLineAngle(), 0.4);
    commander.clear();

    GKSectionLaneSolid& first = solidOn(section, 0, 10, 20);
    solidOn(section, 0, 60, 20);
    auto drag = [&](int index, float position, float length, int type) {
        GKSectionLaneSolid& line = section->getLane(0).getSolidLines()[index];
        const float oldPosition = float(line.getPosition());
        const float oldLength = float(line.getLength());
        const auto oldType = line.getLineType();
        line.setPosition(position);
        line.setLength(length);
        line.setLineType(GKSectionLaneSolid::GKSectionLaneSolidLineType(type));
        auto* command = new GKSectionSolidLineChangeCmd();
        command->setData(
            section, &line, oldPosition, oldLength, oldType, position, length, line.getLineType());
        commander.addDoneCommand(command);
    };
    drag(0, 12, 20, 0);
    drag(0, 12, 25, 1);
    drag(0, 15, 25, 2);
    ASSERT_EQ(undoEntries(), 1);
    EXPECT_EQ(commander.undoName(), QStringLiteral("Solid Line Change"));
    drag(1, 62, 20, 0);
    ASSERT_EQ(undoEntries(), 2);
    commander.undoCommand();
    commander.undoCommand();
    EXPECT_DOUBLE_EQ(first.getPosition(), 10.0);
    EXPECT_DOUBLE_EQ(first.getLength(), 20.0);
    EXPECT_EQ(int(first.getLineType()), 0);
    commander.doCommand();
    EXPECT_DOUBLE_EQ(first.getPosition(), 15.0);
    EXPECT_EQ(int(first.getLineType()), 2);
}
