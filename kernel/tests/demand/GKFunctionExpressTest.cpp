#include "kernel/demand/GKFunctionExpress.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKSystem.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {
// What the last named function received.
struct Received
{
    void* objects[3] = { nullptr, nullptr, nullptr };
    int numbers[3] = { 0, 0, 0 };
    QByteArray text;
    int calls = 0;
} received;

void* const sectionObject = reinterpret_cast<void*>(0x10);
void* const turningObject = reinterpret_cast<void*>(0x20);
void* const originObject = reinterpret_cast<void*>(0x30);
void* const pathsObject = reinterpret_cast<void*>(0x40);

class GKFunctionExpressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GKFunctionExpress::clearHash();
        received = Received();
    }
    void TearDown() override { GKFunctionExpress::clearHash(); }

    static GKFunctionExpress* language(GKFunctionExpress& e)
    {
        e.initializationBasic();
        e.initializationIF();
        e.initializationBasicPlus();
        return &e;
    }

    static double evaluate(
        const QString& text, const QMap<QString, double>& variables = {}, int* error = nullptr)
    {
        GKFunctionExpress e;
        language(e);
        for (auto it = variables.begin(); it != variables.end(); ++it)
            e.setVariable(it.key(), it.value());
        e.setExpression(text);
        const double value = e.evaluateExpression();
        if (error)
            *error = e.errorId();
        return value;
    }

    static int logSize() { return GKSystem::getSystem().getLog().getEntries().size(); }
    static QString lastLogText() { return GKSystem::getSystem().getLog().getEntries().last()->getText(); }
};
} // namespace

TEST_F(GKFunctionExpressTest, WorkedValues)
{
    const struct
    {
        const char* text;
        QMap<QString, double> variables;
        double value;
    } cases[] = {
        { "2*-X+3", { { "X", 1 } }, -8 }, // the minus takes the rest: 2 * -(X + 3)
        { "-3+X", { { "X", 1 } }, -2 }, // a minus before a digit is a literal
        { "A+B<C", { { "A", 5 }, { "B", 2 }, { "C", 3 } }, 6 },
        { "2^3^2", {}, 64 },
        { "IF(C, A, B)", { { "C", 0.5 }, { "A", 1 }, { "B", 2 } }, 2 },
        { "IF(C, A, B)", { { "C", 2 }, { "A", 1 }, { "B", 2 } }, 2 },
        { "IF(C, A, B)", { { "C", 1 }, { "A", 1 }, { "B", 2 } }, 1 },
        { "1.5.2", {}, 0 },
        { "5/0", {}, 5000 },
        { "7#0", {}, 0 },
        { "-7#3", {}, -1 },
        { "SQRT(-4)", {}, 0 },
        { "A==B", { { "A", 1 }, { "B", 1.0005 } }, 1 },
        { "A!=B", { { "A", 1 }, { "B", 1.0005 } }, 1 },
        { "sqrt(4)", {}, 2 },
        { "Sqrt(4) + SQRT(4)", {}, 4 },
        { "SUM(I, 3, 1, I)", {}, 0 },
        { "PROD(I, 3, 1, I)", {}, 1 },
        { "SUM(I, 1, 4, I)", {}, 10 },
        { "PROD(K, 1, 4, K)", {}, 24 },
        { "SQRT[4)", {}, 2 },
        { "MIN(3, 2) + MAX(1, 4)", {}, 6 },
        { "A&B", { { "A", 1 }, { "B", 0 } }, 0 },
        { "A|B", { { "A", 1 }, { "B", 0 } }, 1 },
        { "!A", { { "A", 0 } }, 1 },
        { "LOG(100) + LN(1) + ABS(-2)", {}, 4 },
        { "( 1 + 2 ) * 3", {}, 9 },
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_DOUBLE_EQ(evaluate(QLatin1String(c.text), c.variables, &error), c.value) << c.text;
        EXPECT_EQ(error, 0) << c.text;
    }
}

TEST_F(GKFunctionExpressTest, ParseResultsAndPositions)
{
    const struct
    {
        const char* text;
        GKFunctionExpress::GKFunctionExpressErrorType result;
        int position;
    } cases[] = {
        { "A+B", GKFunctionExpress::eParsed, -1 },
        { "A&&B", GKFunctionExpress::eSyntaxError, 2 },
        { "(A+B", GKFunctionExpress::eParenthesesError, 1 },
        { "A+B)", GKFunctionExpress::eSyntaxError, 3 },
        { "", GKFunctionExpress::eEmptyExpression, 0 },
        { "A\t+B", GKFunctionExpress::eSyntaxError, 1 },
        { "A=B", GKFunctionExpress::eParsed, -1 },
    };
    for (const auto& c : cases) {
        GKFunctionExpress e;
        language(e);
        e.setVariable(QStringLiteral("A"), 1);
        e.setVariable(QStringLiteral("B"), 2);
        e.setExpression(QLatin1String(c.text));
        int position = 99;
        EXPECT_EQ(e.parseExpression(position), c.result) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
        EXPECT_EQ(e.getTree() != nullptr, c.result == GKFunctionExpress::eParsed) << c.text;
    }
}

TEST_F(GKFunctionExpressTest, NamesThatFailAndWhatTheyLog)
{
    int before = logSize();
    GKFunctionExpress e;
    language(e);
    e.setExpression(QStringLiteral("VAL+1"));
    int position = 0;
    EXPECT_EQ(e.parseExpression(position), GKFunctionExpress::eSyntaxError);
    EXPECT_EQ(logSize(), before);

    e.setExpression(QStringLiteral("alpha+1"));
    EXPECT_EQ(e.parseExpression(position), GKFunctionExpress::eSyntaxError);
    ASSERT_EQ(logSize(), before + 1);
    EXPECT_EQ(lastLogText(),
        QStringLiteral(
            "Undefined symbol in function: ALPHA. Maybe it will be defined in a scenario or experiment?"));

    // A lone "=" parses and fails when evaluated; the rest of the tree still counts.
    before = logSize();
    int error = 0;
    EXPECT_DOUBLE_EQ(evaluate(QStringLiteral("1+(A=B)"), { { "A", 1 }, { "B", 1 } }, &error), 1);
    EXPECT_EQ(error, 1);
    ASSERT_EQ(logSize(), before + 1);
    EXPECT_EQ(lastLogText(), QStringLiteral("Error evaluating expresion: 1+(A=B)"));

    // A function name hides a variable of that name.
    EXPECT_DOUBLE_EQ(evaluate(QStringLiteral("SQRT(4)"), { { "SQRT", 9 } }), 2);
}

TEST_F(GKFunctionExpressTest, DeepTextsFailInsteadOfExhaustingTheStack)
{
    const QString nested
        = QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 5000; ++i)
        chain += QStringLiteral("+1");
    for (const QString& text : { nested, chain, QString(5000, QLatin1Char('-')) + QLatin1Char('X') }) {
        GKFunctionExpress e;
        language(e);
        e.setVariable(QStringLiteral("X"), 1);
        e.setExpression(text);
        int position = 0;
        EXPECT_EQ(e.parseExpression(position), GKFunctionExpress::eSyntaxError);
    }
    EXPECT_DOUBLE_EQ(
        evaluate(QString(200, QLatin1Char('(')) + QLatin1Char('1') + QString(200, QLatin1Char(')'))), 1);
}

TEST_F(GKFunctionExpressTest, NamedFunctionsGetTheArgumentsOfTheirCallForm)
{
    GKFunctionExpress::addFunction(
        QStringLiteral("NONE"), new GKFunctionInternal(491, GKFunctionNoArgument([] {
            ++received.calls;
            return 1.0;
        })));
    GKFunctionExpress::addFunction(
        QStringLiteral("SECT"), new GKFunctionInternal(492, GKFunctionOfSection([](void* s) {
            received.objects[0] = s;
            return 2.0;
        })));
    GKFunctionExpress::addFunction(
        QStringLiteral("LINK"), new GKFunctionInternal(403, GKFunctionOfSectionTurning([](void* s, void* t) {
            received.objects[0] = s;
            received.objects[1] = t;
            return 3.0;
        })));
    GKFunctionExpress::addFunction(
        QStringLiteral("VEH"), new GKFunctionInternal(494, GKFunctionOfInt([](int n) {
            received.numbers[0] = n;
            return 4.0;
        })));
    GKFunctionExpress::addFunction(
        QStringLiteral("SECTVT"), new GKFunctionInternal(405, GKFunctionOfSectionInt([](void* s, int n) {
            received.objects[0] = s;
            received.numbers[0] = n;
            return 5.0;
        })));
    GKFunctionExpress::addFunction(QStringLiteral("PAST"),
        new GKFunctionInternal(487, GKFunctionOfSectionTurningInt([](void*, void* t, int n) {
            received.objects[1] = t;
            received.numbers[0] = n;
            return 6.0;
        })));
    GKFunctionExpress::addFunction(QStringLiteral("PASTVT"),
        new GKFunctionInternal(488, GKFunctionOfSectionTurningTwoInts([](void*, void*, int n, int m) {
            received.numbers[0] = n;
            received.numbers[1] = m;
            return 7.0;
        })));
    GKFunctionExpress::addFunction(QStringLiteral("PATH"),
        new GKFunctionInternal(592, GKFunctionOfPathTwoInts([](void* o, void* tr, void* s, int n, int m) {
            received.objects[0] = o;
            received.objects[1] = tr;
            received.objects[2] = s;
            received.numbers[0] = n;
            received.numbers[1] = m;
            return 8.0;
        })));
    GKFunctionExpress::addFunction(QStringLiteral("COMMON"),
        new GKFunctionInternal(593, GKFunctionOfPathThreeInts([](void*, void*, void*, int n, int m, int k) {
            received.numbers[0] = n;
            received.numbers[1] = m;
            received.numbers[2] = k;
            return 9.0;
        })));
    GKFunctionExpress::addFunction(
        QStringLiteral("CHECK"), new GKFunctionInternal(691, GKFunctionOfIntText([](int n, const char* text) {
            received.numbers[0] = n;
            received.text = text;
            return 10.0;
        })));

    const struct
    {
        const char* text;
        double value;
        int numbers[3];
    } cases[] = {
        { "NONE()", 1, { 0, 0, 0 } },
        { "SECT(S)", 2, { 0, 0, 0 } },
        { "LINK(1, T)", 3, { 0, 0, 0 } },
        { "VEH(VT+1.9)", 4, { 2, 0, 0 } },
        { "SECTVT(S, -VT)", 5, { -1, 0, 0 } },
        { "PAST(S, T, 2.7)", 6, { 2, 0, 0 } },
        { "PASTVT(S, T, VT, 3)", 7, { 1, 3, 0 } },
        { "PATH(O, TR, S, I, VT)", 8, { 4, 1, 0 } },
        { "COMMON(O, TR, S, I, I+1, VT)", 9, { 4, 5, 1 } },
        { "CHECK(VT, Car Type)", 10, { 1, 0, 0 } },
    };
    for (const auto& c : cases) {
        received = Received();
        GKFunctionExpress e;
        language(e);
        e.setVariable(QStringLiteral("VT"), 1);
        e.setVariable(QStringLiteral("I"), 4);
        e.setVoidVariable(QStringLiteral("S"), sectionObject);
        e.setVoidVariable(QStringLiteral("T"), turningObject);
        e.setVoidVariable(QStringLiteral("O"), originObject);
        e.setVoidVariable(QStringLiteral("TR"), pathsObject);
        e.setExpression(QLatin1String(c.text));
        EXPECT_DOUBLE_EQ(e.evaluateExpression(), c.value) << c.text;
        EXPECT_EQ(e.errorId(), 0) << c.text;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(received.numbers[i], c.numbers[i]) << c.text << " number " << i;
    }
    EXPECT_EQ(received.text, QByteArray("CarType"));

    received = Received();
    GKFunctionExpress e;
    e.setVoidVariable(QStringLiteral("S"), sectionObject);
    e.setVoidVariable(QStringLiteral("T"), turningObject);
    e.setVoidVariable(QStringLiteral("O"), originObject);
    e.setVoidVariable(QStringLiteral("TR"), pathsObject);
    e.setVariable(QStringLiteral("I"), 0);
    e.setExpression(QStringLiteral("LINK(S, T)"));
    e.evaluateExpression();
    EXPECT_EQ(received.objects[0], sectionObject);
    EXPECT_EQ(received.objects[1], turningObject);
    e.setExpression(QStringLiteral("PATH(O, TR, S, 1, 2)"));
    e.evaluateExpression();
    EXPECT_EQ(received.objects[0], originObject);
    EXPECT_EQ(received.objects[1], pathsObject);
    EXPECT_EQ(received.objects[2], sectionObject);
}

TEST_F(GKFunctionExpressTest, MissingImplementationsAndUnboundObjectsAreEvaluationErrors)
{
    GKFunctionExpress e;
    language(e);
    e.initializationCost();
    e.setExpression(QStringLiteral("SECTLENGTH(S)+1"));
    e.setVoidVariable(QStringLiteral("S"), sectionObject);
    int before = logSize();
    // Registered but not implemented.
    EXPECT_DOUBLE_EQ(e.evaluateExpression(), 1);
    EXPECT_EQ(e.errorId(), 1);
    ASSERT_EQ(logSize(), before + 1);
    EXPECT_EQ(lastLogText(), QStringLiteral("Error evaluating expresion: SECTLENGTH(S)+1"));

    // An implementation of another signature is never called.
    GKFunctionExpress::addFunction(QStringLiteral("SECTLENGTH"),
        new GKFunctionInternal(492, GKFunctionOfNumber([](double) { return 100.0; })));
    GKFunctionExpress other;
    other.setVoidVariable(QStringLiteral("S"), sectionObject);
    other.setExpression(QStringLiteral("SECTLENGTH(S)+1"));
    EXPECT_DOUBLE_EQ(other.evaluateExpression(), 1);
    EXPECT_EQ(other.errorId(), 1);

    // Implemented, but S is not bound.
    GKFunctionExpress::addFunction(
        QStringLiteral("SECTLENGTH"), new GKFunctionInternal(492, GKFunctionOfSection([](void*) {
            ++received.calls;
            return 100.0;
        })));
    GKFunctionExpress unbound;
    language(unbound);
    unbound.setVariable(QStringLiteral("S"), 0);
    unbound.setExpression(QStringLiteral("SECTLENGTH(S)+1"));
    EXPECT_DOUBLE_EQ(unbound.evaluateExpression(), 1);
    EXPECT_EQ(unbound.errorId(), 1);
    EXPECT_EQ(received.calls, 0);
    unbound.setVoidVariable(QStringLiteral("S"), sectionObject);
    EXPECT_DOUBLE_EQ(unbound.evaluateExpression(), 101);
    EXPECT_EQ(received.calls, 1);
}

TEST_F(GKFunctionExpressTest, StatisticsGroupsOfTheParsedNames)
{
    GKFunctionExpress flow;
    language(flow);
    flow.initializationCost();
    flow.setExpression(QStringLiteral("SECTSTAFLOW(S) + LINKPASTCOST(S, T, 1)"));
    flow.setVoidVariable(QStringLiteral("S"), sectionObject);
    flow.setVoidVariable(QStringLiteral("T"), turningObject);
    int position = 0;
    ASSERT_EQ(flow.parseExpression(position), GKFunctionExpress::eParsed);
    EXPECT_TRUE(flow.isUsingFunctionInExpress(0));
    EXPECT_TRUE(flow.isUsingFunctionInExpress(8));
    EXPECT_FALSE(flow.isUsingFunctionInExpress(9));
    EXPECT_FALSE(flow.isUsingFunctionInExpress(10));

    GKFunctionExpress length;
    length.initializationCost();
    length.setVoidVariable(QStringLiteral("S"), sectionObject);
    length.setExpression(QStringLiteral("SECTLENGTH(S)"));
    ASSERT_EQ(length.parseExpression(position), GKFunctionExpress::eParsed);
    for (int group = 0; group < 10; ++group)
        EXPECT_EQ(length.isUsingFunctionInExpress(group), group == 9) << group;
}

TEST_F(GKFunctionExpressTest, AClearedTableLeavesNoTreeWithAFreedEntry)
{
    GKFunctionExpress e;
    language(e);
    e.setExpression(QStringLiteral("SQRT(16)"));
    EXPECT_DOUBLE_EQ(e.evaluateExpression(), 4);
    GKFunctionNode* tree = e.getTree();
    ASSERT_NE(tree, nullptr);
    GKFunctionExpress::clearHash();
    EXPECT_DOUBLE_EQ(e.eTree(tree), 0);
    GKFunctionExpress::addFunction(QStringLiteral("SQRT"),
        new GKFunctionInternal(1, GKFunctionOfNumber([](double x) { return x + 1; })));
    GKFunctionExpress::addFunction(QStringLiteral("VAL"), new GKFunctionInternal(0));
    EXPECT_DOUBLE_EQ(e.eTree(tree), 17);
}

TEST_F(GKFunctionExpressTest, TextArgumentsEndAtTheirParenthesisOrFail)
{
    GKFunctionExpress e;
    language(e);
    e.initializationCostVT();
    e.setVariable(QStringLiteral("VT"), 1);
    e.setExpression(QStringLiteral("CHECKVEHTYPE(VT, Car"));
    EXPECT_EQ(e.createVDFTree(), -1);
    int position = 0;
    e.setExpression(QStringLiteral("CHECKVEHTYPE(VT, Car)+1"));
    EXPECT_EQ(e.parseExpression(position), GKFunctionExpress::eParsed);
}
