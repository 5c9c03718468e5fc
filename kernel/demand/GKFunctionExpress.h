#pragma once
// Parser and evaluator of the cost-function language: arithmetic, comparisons, logic, a conditional,
// sums and products, variables, and named functions that simulators implement.

#include "kernel/demand/GKFunctionInternal.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QVector>

/// One node of a parsed text; nodes own their children.
struct VRXKERNEL_EXPORT GKFunctionNode
{
    GKFunctionNode* left = nullptr;
    GKFunctionNode* right = nullptr;
    QChar kind;
    /// The table entry of the name, looked up on first evaluation; valid while the table is unchanged.
    GKFunctionInternal* entry = nullptr;
    quint64 entryGeneration = 0;
    QString name;
    double value = 0.0;
    /// Levels below this node; bounds the recursion of evaluation and freeing.
    int depth = 1;
};

class VRXKERNEL_EXPORT GKFunctionExpress
{
    Q_DECLARE_TR_FUNCTIONS(GKFunctionExpress)
public:
    enum GKFunctionExpressErrorType {
        eParsed = 0,
        eParenthesesError = 1,
        eSyntaxError = 2,
        eEmptyExpression = 3
    };

    // Node kinds.
    static constexpr char16_t literalNode = u'L';
    static constexpr char16_t variableNode = u'V';
    static constexpr char16_t parenthesisNode = u'(';
    static constexpr char16_t operatorNode = u'O';
    static constexpr char16_t functionNode = u'F';
    static constexpr char16_t argumentsNode = u'A';

    GKFunctionExpress();
    ~GKFunctionExpress();
    GKFunctionExpress(const GKFunctionExpress&) = delete;
    GKFunctionExpress& operator=(const GKFunctionExpress&) = delete;

    void setExpression(const QString& text) { expression = text; }
    const QString& getExpression() const { return expression; }
    /// Checks parentheses, then parses the whole text; position gets -1 on success, else where the fault
    /// was found.
    GKFunctionExpressErrorType parseExpression(int& position);
    /// Parses without the parenthesis check: 0 parsed (or empty text, tree unchanged), -1 failed.
    int createVDFTree();
    /// Parses the text again and evaluates it.
    double evaluateExpression();
    double eTree(GKFunctionNode* node);
    GKFunctionNode* getTree() const { return tree; }
    /// 1 once an evaluation met a missing tree, node, implementation or bound object.
    int errorId() const { return error; }

    void setVariable(const QString& name, double value) { variables.insert(name, value); }
    void setVoidVariable(const QString& name, void* object) { voidVariables.insert(name, object); }
    void clearVariables() { variables.clear(); }
    /// Empties the numeric and the object variables.
    void init();
    void setParameterValue(int code, double value) { parameterValues.insert(code, value); }

    // The shared table of names; it owns its entries.
    static const QMap<QString, GKFunctionInternal*>& hash() { return table(); }
    /// Inserts the entry, replacing (and deleting) one of that name.
    static void addFunction(const QString& name, GKFunctionInternal* entry);
    static void clearHash();

    void initializationBasic();
    void initializationIF();
    void initializationBasicPlus();
    void initializationParametersVDF(double volume, double length, double addVolume, double lanes,
        double capacity, double userCost, double speed, double secondUserCost, double thirdUserCost);
    void initializationParametersTurnPenalty(double volume, double length, double addVolume, double userCost,
        double secondUserCost, double thirdUserCost, double speed);
    // The vocabularies of the function types.
    void initializationCost();
    void initializationCostVT();
    void initializationRoute();
    void initializationVDF();
    void initializationTurningPenalty();

    int getMode() const { return mode; }
    /// Whether a parsed text used a name of the statistics group (0-9).
    bool isUsingFunctionInExpress(int group) const;

private:
    static QMap<QString, GKFunctionInternal*>& table();
    /// Registers (name, code) pairs with no implementation when the first name is missing.
    static void registerGroup(const char* const* names, const int* codes, int count);

    bool existVariable(const QString& name) const { return variables.contains(name); }
    bool existVoidVariable(const QString& name) const { return voidVariables.contains(name); }
    double getVariable(const QString& name) const { return variables.value(name, 0.0); }
    void* getVoidVariable(const QString& name) const { return voidVariables.value(name, nullptr); }
    static void freeTreeMemory(GKFunctionNode* node);

    // Parsing, one rule each.
    QChar current() const;
    void skipSpaces();
    bool expect(QChar c);
    GKFunctionNode* parseWhole();
    /// Operands of the next rule joined left to right by any of the operator characters.
    GKFunctionNode* parseBinaryRule(const char* operators, GKFunctionNode* (GKFunctionExpress::*operand)());
    GKFunctionNode* putExpressionTree();
    GKFunctionNode* parseTermino();
    GKFunctionNode* parsePotencia();
    GKFunctionNode* parseOperacionLogica();
    GKFunctionNode* parseFactor();
    GKFunctionNode* parseIdentificator();
    GKFunctionNode* parseNumber(bool negative);
    GKFunctionNode* parseCall(const QString& name, const GKFunctionInternal* entry);
    /// The arguments with their separators and the closing parenthesis; the first mustSucceed may not fail.
    bool parseArguments(int count, int mustSucceed, QVector<GKFunctionNode*>& arguments);
    GKFunctionNode* makeNode(QChar kind, const QString& name, GKFunctionNode* left, GKFunctionNode* right);
    bool tooDeep(GKFunctionNode* node);
    void recordGroup(int code);

    // Evaluation helpers.
    GKFunctionInternal* entryOf(GKFunctionNode* node);
    double evaluationError();
    int intArgument(GKFunctionNode* node);
    double callNamed(GKFunctionNode* node, const GKFunctionInternal* entry);

    QMap<QString, double> variables;
    QMap<QString, void*> voidVariables;
    QMap<int, double> parameterValues;
    QString expression;
    int position;
    GKFunctionNode* tree;
    int error;
    int mode;
    bool usedGroups[10];
    int nesting;
};
