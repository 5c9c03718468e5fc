#pragma once
// Fixture for command tests: a network model, and the check that a command's undo and redo give back the
// very same model.

#include "kernel/commands/network/GKTurningNewCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSelection.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/ModelDigest.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class CommandModelTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        layer = newLayer();
    }

    /// One line per object, so that a failure shows the lines that differ.
    std::string digest() { return modelDigest(model).join(QLatin1Char('\n')).toStdString(); }

    /// Runs the step that act hands to the commander and checks do, undo, redo and undo again against the
    /// digests before and after. Returns the digest after the step.
    std::string expectUndoRedo(const std::function<void()>& act, bool expectChange = true)
    {
        GKCommander& commander = model->getCommander();
        const std::string before = digest();
        act();
        const std::string after = digest();
        if (expectChange)
            EXPECT_NE(before, after) << "the step changed nothing";
        commander.undoCommand();
        expectSameDigest(before, "undo");
        commander.doCommand();
        expectSameDigest(after, "redo");
        commander.undoCommand();
        expectSameDigest(before, "second undo");
        commander.doCommand();
        expectSameDigest(after, "second redo");
        return after;
    }

    /// Compares the model's digest with an earlier one and shows only the lines that differ.
    void expectSameDigest(const std::string& expected, const char* when)
    {
        const std::string actual = digest();
        if (actual == expected)
            return;
        const QStringList differences
            = digestDifferences(QString::fromStdString(expected).split(QLatin1Char('\n')),
                QString::fromStdString(actual).split(QLatin1Char('\n')));
        ADD_FAILURE() << when << ":\n" << differences.join(QLatin1Char('\n')).toStdString();
    }

    /// Hands a command to the commander; fails the test on a refusal.
    void run(GKCommand* command)
    {
        std::unique_ptr<GKCommandReport> report(model->getCommander().addCommand(command));
        ASSERT_EQ(report, nullptr) << report->getMessage().toStdString();
    }

    /// The refusal's message, empty when the command ran.
    QString refusal(GKCommand* command)
    {
        std::unique_ptr<GKCommandReport> report(model->getCommander().addCommand(command));
        return report ? report->getMessage() : QString();
    }

    /// "Delete Selection" of the objects, as the selection's remove makes it.
    void deleteSelection(std::initializer_list<GKGeoObject*> objects)
    {
        GKSelection& selection = model->getGeoModel().getSelection();
        for (GKGeoObject* object : objects)
            selection.select(object);
        selection.remove();
    }

    /// "Delete Selection" made from the objects' own deletions, as a context menu makes it (selecting a group
    /// member would select its group instead).
    void deleteObjects(std::initializer_list<GKObject*> objects)
    {
        auto* step = new GKObjectDelMultipleCmd();
        for (GKObject* object : objects)
            step->add(object->getDelCmd());
        run(step);
    }

    QString lastLogText() const
    {
        const auto& entries = model->getLog().getEntries();
        return entries.isEmpty() ? QString() : entries.last()->getText();
    }

    template <typename T> T* placed(const QString& typeName)
    {
        T* object = create<T>(typeName);
        if (object)
            model->getGeoModel().add(layer, object);
        return object;
    }

    GKPolyline* line(double x)
    {
        auto* result = placed<GKPolyline>("GKPolyline");
        result->setPoints(polyline({ GKPoint(x, 0, 0), GKPoint(x + 10, 0, 0), GKPoint(x + 20, 5, 0) }));
        return result;
    }

    /// A section through the points, in the layer, with that many full lanes.
    GKSection* section(std::initializer_list<GKPoint> points, int lanes = 2)
    {
        GKSection* result = newSection(polyline(points), lanes);
        model->getGeoModel().add(layer, result);
        return result;
    }

    /// A turning from every lane of one section to every lane of the other, made by "New turning".
    GKTurning* connect(GKSection* from, GKSection* to)
    {
        auto* command = new GKTurningNewCmd();
        command->setTurning(from, to);
        run(command);
        return command->createdObject();
    }

    bool alive(GKObject* object) const { return model->getCatalog().find(object->getId()) == object; }

    GKLayer* layer = nullptr;
};
