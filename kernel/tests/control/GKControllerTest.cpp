// Controllers of outside adaptive systems: parameter kinds, records, interests, what deletions leave, and
// the record at each layout.
#include "kernel/control/GKController.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/tests/network/NetworkTestSupport.h"

class GKControllerTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        // Signal groups belong to their node, not to the catalog.
        model->getType("GKControlPlanSignal")->setStoreObjectsOnModel(false);
        controller = create<GKController>("GKController");
        ASSERT_NE(controller, nullptr);
        for (GKNode*& node : nodes) {
            node = create<GKNode>("GKNode");
            GKSection* section = straightSection(100, 2);
            section->setOrigin(node);
            auto* crossing = create<GKPedestrianCrossing>("GKPedestrianCrossing");
            crossing->setSection(section);
            crossing->setLength(4.0f);
            crossing->setPosition(0.0f);
            crossings.append(crossing);
            auto* signal = create<GKControlPlanSignal>("GKControlPlanSignal");
            node->addSignal(signal);
            signalsOf.append(signal);
        }
        detector = create<GKDetector>("GKDetector");
        detector->setSection(straightSection(50, 1));
        detector->setLength(2.0f);
        line = create<GKPublicLine>("GKPublicLine");
    }

    /// A group driving both signals, a detector record with the line twice over two records, and a walk over
    /// both crossings.
    void fillRecords()
    {
        GKControllerSignalGroup* group = controller->createSignalGroup();
        group->addSignal(signalsOf.at(0));
        group->addSignal(signalsOf.at(1));
        group->addSignal(signalsOf.at(0));
        controller->addSignalGroup(group);
        for (int i = 0; i < 2; ++i) {
            GKControllerDetector* record = controller->createDetector();
            record->setDetector(detector);
            record->addLine(line);
            record->setId(unsigned(10 + i));
            controller->addDetector(record);
        }
        GKControllerPedestrianWalk* walk = controller->createPedestrianWalk();
        walk->addPedestrianCrossing(crossings.at(0));
        walk->addPedestrianCrossing(crossings.at(1));
        controller->addPedestrianWalk(walk);
    }

    bool interested(GKObject* object) const { return model->getInterests(object).contains(controller); }

    GKController* controller = nullptr;
    GKNode* nodes[2] = { nullptr, nullptr };
    QVector<GKPedestrianCrossing*> crossings;
    QVector<GKControlPlanSignal*> signalsOf;
    GKDetector* detector = nullptr;
    GKPublicLine* line = nullptr;
};

TEST_F(GKControllerTest, ParameterKindsFollowTheControllerType)
{
    EXPECT_EQ(controller->getControllerType(), GKController::eSCATS);
    EXPECT_TRUE(controller->getShowConnections());
    controller->setControllerType(GKController::eUTOPIA);
    auto* utopia = dynamic_cast<GKControllerParsUTOPIA*>(controller->getParameters());
    ASSERT_NE(utopia, nullptr);
    utopia->setIntersectionId(12);
    utopia->setPort(4000);
    utopia->setDebug(true);
    utopia->setMailBox(QStringLiteral("box"));
    controller->setControllerType(GKController::eUTOPIA);
    EXPECT_EQ(controller->getParameters(), utopia);

    controller->setControllerType(GKController::eVSPLUS);
    auto* vsplus = dynamic_cast<GKControllerParsVSPLUS*>(controller->getParameters());
    ASSERT_NE(vsplus, nullptr);
    EXPECT_EQ(vsplus->getIntersectionId(), 12);
    EXPECT_EQ(vsplus->getPort(), 4000);
    EXPECT_TRUE(vsplus->getDebug());
    EXPECT_EQ(vsplus->getCentral(), 1);
    EXPECT_TRUE(vsplus->getInformationFile().isEmpty() && vsplus->getParametersFile().isEmpty());

    GKControllerParsVSPLUS given;
    given.setPort(7);
    given.setProgramId(3);
    given.setParametersFile(QStringLiteral("p.txt"));
    controller->setParameters(&given);
    EXPECT_EQ(vsplus->getProgramId(), 3);
    EXPECT_EQ(vsplus->getParametersFile(), QStringLiteral("p.txt"));

    for (GKController::GKControllerType type : { GKController::eSCOOT, GKController::eETRA }) {
        controller->setControllerType(type);
        controller->setDataValue(column("GKController::portAtt"), 4321);
        EXPECT_EQ(controller->getParameters()->getPort(), 4321);
        EXPECT_EQ(controller->getDataValueInt(column("GKController::portAtt")), 4321);
    }
}

TEST_F(GKControllerTest, RecordsKeepEachEntryOnce)
{
    fillRecords();
    EXPECT_EQ(controller->getSignalGroups().first()->getSignals().size(), 2);
    EXPECT_EQ(controller->getSignalGroups().first()->getInitialState(), GKControllerSignalGroup::eRed);
    EXPECT_EQ(controller->getPedestrianWalks().first()->getSignalGroupId(), 1u);
    EXPECT_TRUE(interested(signalsOf.at(0)) && interested(detector) && interested(line)
        && interested(crossings.at(1)) && interested(nodes[0]));

    controller->clearDetectors();
    EXPECT_TRUE(controller->getDetectors().isEmpty());
    EXPECT_FALSE(interested(detector) || interested(line));
    controller->clearSignalGroups();
    EXPECT_FALSE(interested(signalsOf.at(0)));
    // The walk's crossings still lie at the nodes.
    EXPECT_TRUE(interested(nodes[0]));
    controller->clearPedestrianWalks();
    EXPECT_FALSE(interested(crossings.at(0)) || interested(nodes[0]));
}

TEST_F(GKControllerTest, RemovedObjectsLeaveEveryRecord)
{
    fillRecords();
    controller->nonCommandObjectRemoved(nodes[0]);
    EXPECT_EQ(controller->getSignalGroups().first()->getSignals(),
        (QVector<GKControlPlanSignal*> { signalsOf.at(1) }));
    EXPECT_EQ(controller->getPedestrianWalks().first()->getPedestrianCrossings(),
        (QVector<const GKPedestrianCrossing*> { crossings.at(1) }));

    controller->getDetectors().first()->setLines({ line, line });
    controller->nonCommandObjectRemoved(line);
    for (const GKControllerDetector* record : controller->getDetectors())
        EXPECT_FALSE(record->uses(line));
    controller->nonCommandObjectRemoved(detector);
    for (const GKControllerDetector* record : controller->getDetectors())
        EXPECT_EQ(record->getDetector(), nullptr);
    EXPECT_EQ(controller->getDetectors().size(), 2);
}

TEST_F(GKControllerTest, DeletionsReachTheRecordsAndUndoPutsThemBack)
{
    fillRecords();
    for (GKObject* target : std::initializer_list<GKObject*> { detector, line, crossings.at(1) }) {
        GKObjectDelCmd* deletion = target->getDelCmd();
        ASSERT_NE(deletion, nullptr) << target->getExtendedId().toStdString();
        delete model->getCommander().addCommand(deletion);
    }
    EXPECT_EQ(controller->getDetectors().first()->getDetector(), nullptr);
    EXPECT_TRUE(controller->getDetectors().last()->getLines().isEmpty());
    EXPECT_EQ(controller->getPedestrianWalks().first()->getPedestrianCrossings(),
        (QVector<const GKPedestrianCrossing*> { crossings.at(0) }));
    for (int i = 0; i < 3; ++i)
        model->getCommander().undoCommand();
    EXPECT_EQ(controller->getDetectors().first()->getDetector(), detector);
    EXPECT_EQ(controller->getDetectors().last()->getLines(), (QVector<GKPublicLine*> { line }));
    EXPECT_EQ(controller->getPedestrianWalks().first()->getPedestrianCrossings().size(), 2);
    EXPECT_TRUE(interested(detector) && interested(line));
}

TEST_F(GKControllerTest, RecordReadsBackAndRegistersAfterTheLoad)
{
    controller->setControllerType(GKController::eUTOPIA);
    static_cast<GKControllerParsUTOPIA*>(controller->getParameters())->setMailBox(QStringLiteral("mail"));
    controller->getParameters()->setIntersectionId(44);
    controller->setShowConnections(false);
    fillRecords();
    GKControllerSignalGroup* group = controller->getSignalGroups().first();
    group->setName(QStringLiteral("G1"));
    group->setYellowTime(3.5f);
    group->setSecondary(2);
    group->setInitialState(GKControllerSignalGroup::eFlashing);
    controller->getDetectors().first()->setType(GKControllerDetector::ePT);
    controller->getPedestrianWalks().first()->setSignalGroupId(7);

    auto* copy = create<GKController>("GKController");
    // The signals are out of the catalog: a project has read them with their node by then.
    const QByteArray data
        = writeRecord(controller, [&](GKDataStream& out) { prepareModelStream(out, model); });
    GKDataStream in(data);
    prepareModelStream(in, model);
    for (GKControlPlanSignal* signal : signalsOf)
        in.registerRestoredObject(signal->getId(), signal);
    copy->restore(in);
    ASSERT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getControllerType(), GKController::eUTOPIA);
    auto* pars = dynamic_cast<GKControllerParsUTOPIA*>(copy->getParameters());
    ASSERT_NE(pars, nullptr);
    EXPECT_EQ(pars->getMailBox(), QStringLiteral("mail"));
    EXPECT_EQ(pars->getIntersectionId(), 44);
    EXPECT_FALSE(copy->getShowConnections());
    ASSERT_EQ(copy->getSignalGroups().size(), 1);
    const GKControllerSignalGroup* read = copy->getSignalGroups().first();
    EXPECT_EQ(read->getSignals(), group->getSignals());
    EXPECT_EQ(read->getName(), QStringLiteral("G1"));
    EXPECT_EQ(read->getYellowTime(), 3.5f);
    EXPECT_EQ(read->getSecondary(), 2u);
    EXPECT_EQ(read->getInitialState(), GKControllerSignalGroup::eFlashing);
    ASSERT_EQ(copy->getDetectors().size(), 2);
    EXPECT_EQ(copy->getDetectors().first()->getType(), GKControllerDetector::ePT);
    EXPECT_EQ(copy->getDetectors().last()->getId(), 11u);
    EXPECT_EQ(copy->getDetectors().last()->getLines(), (QVector<GKPublicLine*> { line }));
    EXPECT_EQ(copy->getPedestrianWalks().first()->getSignalGroupId(), 7u);

    // Registered at post-restore: deleting the detector after the load reaches the copy.
    EXPECT_FALSE(model->getInterests(detector).contains(copy));
    GKDataStream stream;
    copy->postRestore(stream);
    EXPECT_TRUE(model->getInterests(detector).contains(copy));
    delete model->getCommander().addCommand(detector->getDelCmd());
    EXPECT_EQ(copy->getDetectors().first()->getDetector(), nullptr);
}

TEST_F(GKControllerTest, OlderLayoutsReadWhatTheyHold)
{
    struct Case
    {
        unsigned int version;
        bool typed;
        bool groupState;
        bool show;
        bool walks;
        bool walkGroup;
        bool detectorType;
    };
    const Case cases[] = {
        { 1000, false, false, false, false, false, false },
        { 1002, false, true, true, false, false, false },
        { 1004, true, true, true, true, false, false },
        { 1005, true, true, true, true, true, false },
        { 1006, true, true, true, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QMap<QString, unsigned int> versions { { "GKController", c.version } };
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepareModelStream(out, model, versions);
            static_cast<GKDPoint*>(controller)->GKDPoint::store(out);
            if (c.typed)
                out << qint32(GKController::eSCATS);
            out << qint32(31) << qint32(5000) << quint8(1);
            out << qint32(1);
            out.storeReference(signalsOf.at(0), GKDataStream::eReferencedObject);
            out.storeReference(nullptr, GKDataStream::eReferencedObject);
            out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
            out << qint32(4) << QStringLiteral("G") << 2.0f;
            if (c.groupState)
                out << quint32(0) << qint32(GKControllerSignalGroup::eGreen);
            out << qint32(1) << quint32(9);
            out.storeReference(detector, GKDataStream::eReferencedObject);
            out << qint32(1);
            out.storeReference(detector, GKDataStream::eReferencedObject);
            if (c.detectorType)
                out << qint32(GKControllerDetector::eStage);
            if (c.walks) {
                out << qint32(1);
                out.storeReference(crossings.at(0), GKDataStream::eReferencedObject);
                out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
                out << quint32(3);
                if (c.walkGroup)
                    out << quint32(6);
            }
            if (c.show)
                out << quint8(0);
        }
        GKDataStream in(data);
        prepareModelStream(in, model, versions);
        for (GKControlPlanSignal* signal : signalsOf)
            in.registerRestoredObject(signal->getId(), signal);
        auto* read = create<GKController>("GKController");
        read->restore(in);
        ASSERT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(read->getControllerType(), GKController::eSCATS);
        EXPECT_EQ(read->getParameters()->getIntersectionId(), 31);
        EXPECT_EQ(read->getParameters()->getPort(), 5000);
        EXPECT_TRUE(read->getParameters()->getDebug());
        ASSERT_EQ(read->getSignalGroups().size(), 1);
        EXPECT_EQ(read->getSignalGroups().first()->getSignals().size(), 1);
        EXPECT_EQ(read->getSignalGroups().first()->getInitialState(),
            c.groupState ? GKControllerSignalGroup::eGreen : GKControllerSignalGroup::eRed);
        ASSERT_EQ(read->getDetectors().size(), 1);
        // A stored line that is no public line leaves an empty entry.
        EXPECT_EQ(read->getDetectors().first()->getLines(), (QVector<GKPublicLine*> { nullptr }));
        EXPECT_EQ(read->getDetectors().first()->getType(),
            c.detectorType ? GKControllerDetector::eStage : GKControllerDetector::eSCOOT);
        EXPECT_EQ(read->getPedestrianWalks().size(), c.walks ? 1 : 0);
        if (c.walks)
            EXPECT_EQ(read->getPedestrianWalks().first()->getSignalGroupId(), c.walkGroup ? 6u : 1u);
        EXPECT_EQ(read->getShowConnections(), !c.show);
    }
}

TEST_F(GKControllerTest, DamagedCountsEndTheRead)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepareModelStream(out, model);
        static_cast<GKDPoint*>(controller)->GKDPoint::store(out);
        out << qint32(GKController::eSCATS) << qint32(1) << qint32(2) << quint8(0) << qint32(0x7fffffff);
    }
    GKDataStream in(data);
    prepareModelStream(in, model);
    auto* read = create<GKController>("GKController");
    read->restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(read->getSignalGroups().isEmpty());
}
