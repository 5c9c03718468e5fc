// A control plan kept in an external database: the bytes are the SQLite file behind the ODBC source, read by
// the plan's reader into a plan of the record fixture's network; the plan is then written as a project
// writes it.
#include "fuzz/FuzzControlPlans.h"
#include "fuzz/FuzzTarget.h"

#include <QFile>

namespace {
int fuzzControlPlanDb(const std::uint8_t* data, std::size_t size)
{
    static const QString driver = VemoraFuzzControlPlans::driverLibrary();
    if (driver.isEmpty())
        return 0;
    const QString fileName = vemoraFuzzWriteFile("plans.sqlite", data, size);
    QFile::remove(fileName + QStringLiteral("-journal"));
    VemoraFuzzRecords::Fixture fixture;
    const std::unique_ptr<GKModel> model = VemoraFuzzRecords::newFilledModel(fixture);
    if (!model)
        return 0;
    GKControlPlan* plan = VemoraFuzzControlPlans::newPlan(model.get(), fixture);
    if (!plan)
        return 0;
    model->setExtraDatabase(VemoraFuzzControlPlans::source(driver, fileName));
    if (!plan->restoreExternalPlan())
        return 0;
    QByteArray bytes;
    GKDataStream out(&bytes, QIODevice::WriteOnly);
    VemoraFuzzRecords::prepare(out, model.get(), nullptr, 0);
    plan->store(out);
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(control_plan_db, fuzzControlPlanDb);
