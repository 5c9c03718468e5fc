#pragma once
// A user's cost function: its text, its type (which fixes the vocabulary and what an evaluation binds)
// and the expression that parses and evaluates it.

#include "kernel/core/GKObject.h"
#include "kernel/demand/GKFunctionExpress.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QPair>
#include <QString>

class GKGenericExperiment;

class VRXKERNEL_EXPORT GKFunctionCost : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKFunctionCost)
public:
    /// Stored as a signed byte; the type column shows the value minus one.
    enum GKFunctionCostType : qint32 {
        eCost = 1,
        eCostVT = 2,
        eRouteChoice = 3,
        eMacroVDF = 4,
        eMacroTurnPenalty = 5
    };
    /// 0 is the expression language; others are kept but evaluated as expressions too.
    typedef qint32 GKFunctionLanguage;

    GKFunctionCost();
    ~GKFunctionCost() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Removes the line feeds of the stored text.
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    using GKObject::setDataValue;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;

    // Evaluation: each binds what the type needs, then parses the definition again and evaluates it.
    double evaluateFunctionCost(void* section, void* turning);
    double evaluateFunctionCostVT(void* section, void* turning, int vehicleType);
    double evaluateFunctionRouteChoice(
        void* origin, void* destination, void* paths, void* section, int n, int f, int i, int vehicleType);
    double evaluateFunctionMacro(double volume, double length, double addVolume, double lanes,
        double capacity, double userCost, double speed, double secondUserCost, double thirdUserCost);
    double evaluateFunctionTurnPenalty(double volume, double length, double addVolume, double userCost,
        double secondUserCost, double thirdUserCost, double speed);

    const QString& getDefinition() const { return definition; }
    /// Converts old names; a text that differs from the current one is kept and parsed.
    void setDefinition(const QString& text);
    GKFunctionCostType getFunctionType() const { return functionType; }
    /// Does not parse again.
    void setFunctionType(GKFunctionCostType value) { functionType = value; }
    GKFunctionLanguage getLanguage() const { return language; }
    void setLanguage(GKFunctionLanguage value) { language = value; }

    /// Validates a text (the definition when empty) with a scratch expression; a given text clears the
    /// shared table of names, implementations included.
    GKFunctionExpress::GKFunctionExpressErrorType parserFunction(const QString& text, int& position);
    static QString convertToNewDefinition(const QString& text);
    /// The name without "$", upper-cased, as a numeric variable.
    void setVariable(const QString& name, double value);
    /// The variables of the experiment and of its scenario, the experiment's first.
    void setExperimentVariables(const GKGenericExperiment* experiment);
    /// A simulator supplies the implementation of a name, with the signature its code calls.
    static void addFunctionInListFunctions(
        const QString& name, int code, GKFunctionInternal::Implementation implementation);
    bool isUsingFunction(int group) const { return expression.isUsingFunctionInExpress(group); }
    const GKFunctionExpress& getExpression() const { return expression; }

    typedef QMap<QString, QPair<int, QString>> TranslationTable;
    const TranslationTable& getTranslationTable() const { return translationTable; }

    static GKColumn* typeAtt;
    static GKColumn* definitionAtt;

protected:
    GKFunctionExpress::GKFunctionExpressErrorType parserFunction(
        const QString& text, int& position, GKFunctionExpress& target) const;

private:
    QString definition;
    GKFunctionCostType functionType;
    GKFunctionLanguage language;
    GKFunctionExpress expression;
    TranslationTable translationTable;
};

extern "C" VRXKERNEL_EXPORT void GKFunctionCostInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKFunctionCostFactory(GKModel* model, GKType* type);
// Which cost functions other types' columns offer.
extern "C" VRXKERNEL_EXPORT bool GKFunctionCostCostOrCostVehTypeFilterFunction(
    GKObject* object, GKColumn* column);
extern "C" VRXKERNEL_EXPORT bool GKFunctionCostVDFFilterFunction(GKObject* object, GKColumn* column);
extern "C" VRXKERNEL_EXPORT bool GKFunctionCostRouteChoiceFilterFunction(GKObject* object, GKColumn* column);
extern "C" VRXKERNEL_EXPORT bool GKFunctionCostTurnPenaltyFilterFunction(GKObject* object, GKColumn* column);
