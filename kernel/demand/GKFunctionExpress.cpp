#include "kernel/demand/GKFunctionExpress.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKSystem.h"

#include <QLocale>
#include <QVector>

#include <climits>
#include <cmath>

namespace {
// Deeper texts fail to parse rather than exhaust the stack when freed or evaluated.
const int maxDepth = 1000;
// The raw text of a text argument ends before this position.
const int maxTextPosition = 9999;

// Changes with every change of the table, so that a node's cached entry is never one already freed.
quint64 tableGeneration = 1;

// Counts the recursion of the parser's rules for one nested part.
class NestingGuard
{
public:
    explicit NestingGuard(int& level)
        : counter(level)
    {
        ++counter;
    }
    ~NestingGuard() { --counter; }
    bool tooDeep() const { return counter > maxDepth; }

private:
    int& counter;
};

int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value <= double(INT_MIN))
        return INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return int(value);
}
} // namespace

GKFunctionExpress::GKFunctionExpress()
    : position(0)
    , tree(nullptr)
    , error(0)
    , mode(0)
    , nesting(0)
{
    std::fill(std::begin(usedGroups), std::end(usedGroups), false);
}

GKFunctionExpress::~GKFunctionExpress()
{
    freeTreeMemory(tree);
}

void GKFunctionExpress::init()
{
    variables.clear();
    voidVariables.clear();
}

namespace {
// The table owns its entries: they go with it when the process ends.
struct FunctionTable
{
    QMap<QString, GKFunctionInternal*> entries;
    ~FunctionTable() { qDeleteAll(entries); }
};
} // namespace

QMap<QString, GKFunctionInternal*>& GKFunctionExpress::table()
{
    static FunctionTable holder;
    return holder.entries;
}

void GKFunctionExpress::addFunction(const QString& name, GKFunctionInternal* entry)
{
    if (!entry)
        return;
    QMap<QString, GKFunctionInternal*>& entries = table();
    GKFunctionInternal* old = entries.value(name, nullptr);
    entries.insert(name, entry);
    if (old != entry)
        delete old;
    ++tableGeneration;
}

void GKFunctionExpress::clearHash()
{
    QMap<QString, GKFunctionInternal*>& entries = table();
    qDeleteAll(entries);
    entries.clear();
    ++tableGeneration;
}

void GKFunctionExpress::registerGroup(const char* const* names, const int* codes, int count)
{
    if (count <= 0 || table().contains(QLatin1String(names[0])))
        return;
    for (int i = 0; i < count; ++i)
        addFunction(QLatin1String(names[i]), new GKFunctionInternal(codes[i]));
}

bool GKFunctionExpress::isUsingFunctionInExpress(int group) const
{
    return group >= 0 && group <= 9 && usedGroups[group];
}

void GKFunctionExpress::initializationParametersVDF(double volume, double length, double addVolume,
    double lanes, double capacity, double userCost, double speed, double secondUserCost, double thirdUserCost)
{
    mode = 4;
    const double values[]
        = { volume, length, addVolume, lanes, capacity, userCost, speed, secondUserCost, thirdUserCost };
    for (int i = 0; i < 9; ++i)
        parameterValues.insert(90 + i, values[i]);
}

void GKFunctionExpress::initializationParametersTurnPenalty(double volume, double length, double addVolume,
    double userCost, double secondUserCost, double thirdUserCost, double speed)
{
    mode = 5;
    const double values[] = { volume, length, addVolume, userCost, secondUserCost, thirdUserCost, speed };
    for (int i = 0; i < 7; ++i)
        parameterValues.insert(81 + i, values[i]);
}

void GKFunctionExpress::freeTreeMemory(GKFunctionNode* node)
{
    if (!node)
        return;
    freeTreeMemory(node->left);
    freeTreeMemory(node->right);
    delete node;
}

// ---- parsing ----

QChar GKFunctionExpress::current() const
{
    return position >= 0 && position < expression.size() ? expression.at(position) : QChar(0);
}

void GKFunctionExpress::skipSpaces()
{
    while (current() == QLatin1Char(' '))
        ++position;
}

bool GKFunctionExpress::expect(QChar c)
{
    skipSpaces();
    if (current() != c)
        return false;
    ++position;
    return true;
}

GKFunctionNode* GKFunctionExpress::makeNode(
    QChar kind, const QString& name, GKFunctionNode* left, GKFunctionNode* right)
{
    auto* node = new GKFunctionNode();
    node->kind = kind;
    node->name = name;
    node->left = left;
    node->right = right;
    node->depth = 1 + qMax(left ? left->depth : 0, right ? right->depth : 0);
    return node;
}

bool GKFunctionExpress::tooDeep(GKFunctionNode* node)
{
    if (!node || node->depth <= maxDepth)
        return false;
    freeTreeMemory(node);
    return true;
}

GKFunctionNode* GKFunctionExpress::parseWhole()
{
    freeTreeMemory(tree);
    tree = nullptr;
    position = 0;
    nesting = 0;
    GKFunctionNode* parsed = putExpressionTree();
    if (parsed && position < expression.size()) {
        freeTreeMemory(parsed);
        parsed = nullptr;
    }
    tree = parsed;
    return tree;
}

GKFunctionExpress::GKFunctionExpressErrorType GKFunctionExpress::parseExpression(int& outPosition)
{
    outPosition = -1;
    if (expression.isEmpty()) {
        outPosition = 0;
        return eEmptyExpression;
    }
    QVector<int> open;
    for (int i = 0; i < expression.size(); ++i) {
        if (expression.at(i) == QLatin1Char('(')) {
            open.append(i);
        } else if (expression.at(i) == QLatin1Char(')')) {
            if (open.isEmpty()) {
                outPosition = i + 1;
                break;
            }
            open.removeLast();
        }
    }
    if (!open.isEmpty()) {
        outPosition = open.last() + 1;
        return eParenthesesError;
    }
    if (!parseWhole()) {
        outPosition = position;
        return eSyntaxError;
    }
    return eParsed;
}

int GKFunctionExpress::createVDFTree()
{
    if (expression.isEmpty())
        return 0;
    return parseWhole() ? 0 : -1;
}

GKFunctionNode* GKFunctionExpress::parseBinaryRule(
    const char* operators, GKFunctionNode* (GKFunctionExpress::*operand)())
{
    GKFunctionNode* node = (this->*operand)();
    while (node && !current().isNull() && QLatin1String(operators).contains(current())) {
        const QString op = current();
        ++position;
        GKFunctionNode* right = (this->*operand)();
        if (!right) {
            freeTreeMemory(node);
            return nullptr;
        }
        node = makeNode(operatorNode, op, node, right);
        if (tooDeep(node))
            return nullptr;
    }
    return node;
}

GKFunctionNode* GKFunctionExpress::putExpressionTree()
{
    return parseBinaryRule("+-", &GKFunctionExpress::parseTermino);
}

GKFunctionNode* GKFunctionExpress::parseTermino()
{
    return parseBinaryRule("*/#", &GKFunctionExpress::parsePotencia);
}

// Applied left to right: 2^3^2 is 64.
GKFunctionNode* GKFunctionExpress::parsePotencia()
{
    return parseBinaryRule("^", &GKFunctionExpress::parseOperacionLogica);
}

GKFunctionNode* GKFunctionExpress::parseOperacionLogica()
{
    GKFunctionNode* node = parseFactor();
    while (node) {
        const QChar c = current();
        const QChar next = position + 1 < expression.size() ? expression.at(position + 1) : QChar(0);
        const bool equalsNext = next == QLatin1Char('=');
        QString name;
        int length = 1;
        if (c == QLatin1Char('<') && equalsNext)
            name = QStringLiteral("LessEqual"), length = 2;
        else if (c == QLatin1Char('>') && equalsNext)
            name = QStringLiteral("MoreEqual"), length = 2;
        else if (c == QLatin1Char('=') && equalsNext)
            name = QStringLiteral("Equal"), length = 2;
        else if (c == QLatin1Char('!') && equalsNext)
            name = QStringLiteral("NotEqual"), length = 2;
        else if (c == QLatin1Char('<'))
            name = QStringLiteral("Less");
        else if (c == QLatin1Char('>'))
            name = QStringLiteral("More");
        else if (c == QLatin1Char('&'))
            name = QStringLiteral("And");
        else if (c == QLatin1Char('|'))
            name = QStringLiteral("Or");
        else if (c == QLatin1Char('!'))
            name = QStringLiteral("NegOp");
        else if (c != QLatin1Char('='))
            break;
        // A lone "=" makes a node without name, which fails when evaluated.
        position += length;
        GKFunctionNode* right = parseFactor();
        if (!right) {
            freeTreeMemory(node);
            return nullptr;
        }
        node = makeNode(operatorNode, name, node, right);
        if (tooDeep(node))
            return nullptr;
    }
    return node;
}

GKFunctionNode* GKFunctionExpress::parseNumber(bool negative)
{
    const int start = position;
    while (current().isDigit() || current() == QLatin1Char('.'))
        ++position;
    bool ok = false;
    double value = QLocale::c().toDouble(expression.mid(start, position - start), &ok);
    if (!ok)
        value = 0.0;
    GKFunctionNode* node = makeNode(literalNode, QStringLiteral("VAL"), nullptr, nullptr);
    node->value = negative ? -value : value;
    skipSpaces();
    return node;
}

GKFunctionNode* GKFunctionExpress::parseFactor()
{
    NestingGuard guard(nesting);
    if (guard.tooDeep())
        return nullptr;
    skipSpaces();
    const QChar c = current();
    if (c == QLatin1Char('-')) {
        int next = position + 1;
        while (next < expression.size() && expression.at(next) == QLatin1Char(' '))
            ++next;
        if (next < expression.size() && expression.at(next).isDigit()) {
            position = next;
            return parseNumber(true);
        }
        // The minus applies to the whole rest of the enclosing expression.
        ++position;
        GKFunctionNode* inner = putExpressionTree();
        if (!inner)
            return nullptr;
        GKFunctionNode* minusOne = makeNode(literalNode, QStringLiteral("VAL"), nullptr, nullptr);
        minusOne->value = -1.0;
        GKFunctionNode* node = makeNode(operatorNode, QStringLiteral("*"), minusOne, inner);
        return tooDeep(node) ? nullptr : node;
    }
    if (c == QLatin1Char('(')) {
        ++position;
        skipSpaces();
        GKFunctionNode* inner = putExpressionTree();
        if (!inner)
            return nullptr;
        if (!expect(QLatin1Char(')'))) {
            freeTreeMemory(inner);
            return nullptr;
        }
        skipSpaces();
        GKFunctionNode* node = makeNode(parenthesisNode, QStringLiteral("("), inner, nullptr);
        return tooDeep(node) ? nullptr : node;
    }
    if (c == QLatin1Char('!')) {
        ++position;
        GKFunctionNode* inner = putExpressionTree();
        if (!inner)
            return nullptr;
        GKFunctionNode* node = makeNode(operatorNode, QStringLiteral("NegOp"), inner, nullptr);
        return tooDeep(node) ? nullptr : node;
    }
    return parseIdentificator();
}

GKFunctionNode* GKFunctionExpress::parseIdentificator()
{
    skipSpaces();
    const QChar c = current();
    if (c.isDigit())
        return parseNumber(false);
    if (!c.isLetterOrNumber())
        return nullptr;
    const int start = position;
    while (current().isLetterOrNumber())
        ++position;
    const QString name = expression.mid(start, position - start).toUpper();
    GKFunctionNode* node = nullptr;
    bool known = false;
    if (existVariable(name) || existVoidVariable(name)) {
        node = makeNode(variableNode, name, nullptr, nullptr);
        known = true;
    }
    // A function name hides a variable of the same name.
    const auto entry = table().constFind(name);
    if (entry != table().constEnd()) {
        freeTreeMemory(node);
        node = parseCall(name, entry.value());
        known = true;
    }
    if (!known) {
        GKSystem::getSystem().getLog().addWarning(
            tr("Undefined symbol in function: %1. Maybe it will be defined in a scenario or experiment?")
                .arg(name));
        return nullptr;
    }
    if (!node)
        return nullptr;
    skipSpaces();
    return node;
}

bool GKFunctionExpress::parseArguments(int count, int mustSucceed, QVector<GKFunctionNode*>& arguments)
{
    auto fail = [&arguments]() {
        for (GKFunctionNode* argument : arguments)
            freeTreeMemory(argument);
        arguments.clear();
        return false;
    };
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !expect(QLatin1Char(',')))
            return fail();
        GKFunctionNode* argument = putExpressionTree();
        arguments.append(argument);
        if (!argument && i < mustSucceed)
            return fail();
    }
    if (!expect(QLatin1Char(')')))
        return fail();
    return true;
}

GKFunctionNode* GKFunctionExpress::parseCall(const QString& name, const GKFunctionInternal* entry)
{
    NestingGuard guard(nesting);
    if (guard.tooDeep())
        return nullptr;
    const int code = entry->getCode();
    const int units = code % 10;
    // The opening parenthesis: whatever character stands there.
    skipSpaces();
    ++position;

    QVector<GKFunctionNode*> a;
    auto pair = [this](GKFunctionNode* left, GKFunctionNode* right) {
        return makeNode(argumentsNode, QString(), left, right);
    };
    GKFunctionNode* node = nullptr;
    if (code == 1 || (code >= 81 && code <= 99)) {
        if (parseArguments(1, 1, a))
            node = makeNode(functionNode, name, a[0], nullptr);
    } else if (code == 2 && (name == QLatin1String("MIN") || name == QLatin1String("MAX"))) {
        if (parseArguments(2, 1, a))
            node = makeNode(functionNode, name, a[0], a[1]);
    } else if (code == 3) {
        GKFunctionNode* condition = putExpressionTree();
        if (!condition)
            return nullptr;
        GKFunctionNode* values[2] = { nullptr, nullptr };
        for (GKFunctionNode*& value : values) {
            skipSpaces();
            ++position;
            value = putExpressionTree();
        }
        skipSpaces();
        ++position;
        node = makeNode(functionNode, name, condition, pair(values[0], values[1]));
    } else if (code == 5 || code == 6) {
        skipSpaces();
        const int start = position;
        while (current().isLetterOrNumber())
            ++position;
        const QString index = expression.mid(start, position - start).toUpper();
        if (index.isEmpty())
            return nullptr;
        // The body may name the index.
        setVariable(index, 0.0);
        GKFunctionNode* parts[3] = { nullptr, nullptr, nullptr };
        for (GKFunctionNode*& part : parts) {
            skipSpaces();
            ++position;
            part = putExpressionTree();
        }
        skipSpaces();
        ++position;
        node = makeNode(functionNode, name, pair(parts[0], parts[1]),
            pair(makeNode(variableNode, index, nullptr, nullptr), parts[2]));
    } else if (code >= 400 && code < 500) {
        if (units == 1) {
            if (expect(QLatin1Char(')')))
                node = makeNode(functionNode, name, nullptr, nullptr);
        } else if (units == 2 || units == 4) {
            if (parseArguments(1, 1, a))
                node = makeNode(functionNode, name, a[0], nullptr);
        } else if (units == 3 || units == 5) {
            if (parseArguments(2, 1, a))
                node = makeNode(functionNode, name, a[0], a[1]);
        } else if (units == 6 || units == 7) {
            if (parseArguments(3, 3, a))
                node = makeNode(functionNode, name, pair(a[0], a[1]), a[2]);
        } else if (units == 8) {
            if (parseArguments(4, 4, a))
                node = makeNode(functionNode, name, pair(a[0], a[1]), pair(a[2], a[3]));
        }
    } else if (code >= 500 && code < 600) {
        const int count = units == 2 ? 5 : 6;
        if (parseArguments(count, count, a)) {
            // The first two argument nodes carry the others; only placeholders belong in their places.
            freeTreeMemory(a[0]->left);
            freeTreeMemory(a[0]->right);
            freeTreeMemory(a[1]->left);
            freeTreeMemory(a[1]->right);
            a[0]->left = a[2];
            a[0]->right = a[3];
            a[1]->left = a[4];
            a[1]->right = count == 6 ? a[5] : nullptr;
            a[0]->depth = 1 + qMax(a[2]->depth, a[3]->depth);
            a[1]->depth = 1 + qMax(a[4]->depth, count == 6 ? a[5]->depth : 0);
            node = makeNode(functionNode, name, a[0], a[1]);
        }
    } else if (code >= 600 && code < 700 && units == 1) {
        GKFunctionNode* first = putExpressionTree();
        if (!first)
            return nullptr;
        if (!expect(QLatin1Char(','))) {
            freeTreeMemory(first);
            return nullptr;
        }
        QString text;
        while (current() != QLatin1Char(')')) {
            if (position >= maxTextPosition) {
                freeTreeMemory(first);
                return nullptr;
            }
            if (current() != QLatin1Char(' '))
                text += current();
            ++position;
        }
        ++position;
        node = makeNode(functionNode, name, first, makeNode(argumentsNode, text, nullptr, nullptr));
    }
    if (!node || tooDeep(node))
        return nullptr;
    recordGroup(code);
    return node;
}

void GKFunctionExpress::recordGroup(int code)
{
    if (code < 400 || code >= 700)
        return;
    int group = -1;
    if (mode == 1 || mode == 2)
        group = (code - 400) / 10;
    else if (mode == 3)
        group = (code - 500) / 10;
    if (group >= 0 && group <= 9)
        usedGroups[group] = true;
}

// ---- evaluation ----

double GKFunctionExpress::evaluateExpression()
{
    int unused = 0;
    parseExpression(unused);
    if (!tree)
        error = 1;
    return eTree(tree);
}

double GKFunctionExpress::evaluationError()
{
    error = 1;
    GKSystem::getSystem().getLog().addError(tr("Error evaluating expresion: %1").arg(expression));
    return 0.0;
}

GKFunctionInternal* GKFunctionExpress::entryOf(GKFunctionNode* node)
{
    if (!node->entry || node->entryGeneration != tableGeneration) {
        node->entry = table().value(node->name, nullptr);
        node->entryGeneration = tableGeneration;
    }
    return node->entry;
}

int GKFunctionExpress::intArgument(GKFunctionNode* node)
{
    return toInt(eTree(node));
}

double GKFunctionExpress::eTree(GKFunctionNode* node)
{
    if (!node || node->name.isEmpty())
        return evaluationError();
    if (node->kind == variableNode)
        return getVariable(node->name);
    if (node->kind == parenthesisNode)
        return eTree(node->left);
    GKFunctionInternal* entry = entryOf(node);
    if (!entry)
        return 0.0;
    const int code = entry->getCode();
    switch (code) {
    case 0:
        return node->value;
    case 1: {
        const double x = eTree(node->left);
        const auto f = entry->getImplementation<GKFunctionOfNumber>();
        return f ? f(x) : evaluationError();
    }
    case 2: {
        const double b = eTree(node->right);
        const double a = eTree(node->left);
        const auto f = entry->getImplementation<GKFunctionOfTwoNumbers>();
        return f ? f(a, b) : evaluationError();
    }
    case 3: {
        if (!node->right)
            return evaluationError();
        const double elseValue = eTree(node->right->right);
        const double thenValue = eTree(node->right->left);
        const double condition = eTree(node->left);
        const auto f = entry->getImplementation<GKFunctionCondition>();
        return f ? f(condition, thenValue, elseValue) : evaluationError();
    }
    case 5:
    case 6: {
        GKFunctionNode* range = node->left;
        GKFunctionNode* body = node->right;
        if (!range || !body || !body->left)
            return evaluationError();
        const QString& index = body->left->name;
        double result = code == 5 ? 0.0 : 1.0;
        for (double i = std::trunc(eTree(range->left)); i <= std::trunc(eTree(range->right)); i += 1.0) {
            setVariable(index, i);
            const double value = eTree(body->right);
            result = code == 5 ? result + value : result * value;
            // Past 2^53 the index no longer moves.
            if (i + 1.0 == i)
                break;
        }
        return result;
    }
    default:
        break;
    }
    if (code >= 81 && code <= 99)
        return parameterValues.value(code, 0.0);
    if (code >= 400 && code < 700)
        return callNamed(node, entry);
    return 0.0;
}

double GKFunctionExpress::callNamed(GKFunctionNode* node, const GKFunctionInternal* entry)
{
    const int code = entry->getCode();
    const int units = code % 10;
    void* s = getVoidVariable(QStringLiteral("S"));
    void* t = getVoidVariable(QStringLiteral("T"));
    // An unbound object or a missing implementation is an evaluation error: nothing is called.
    auto call = [this](auto f, bool bound, auto... arguments) -> double {
        return f && bound ? f(arguments...) : evaluationError();
    };
    if (code < 500) {
        switch (units) {
        case 1:
            return call(entry->getImplementation<GKFunctionNoArgument>(), true);
        case 2:
            return call(entry->getImplementation<GKFunctionOfSection>(), s != nullptr, s);
        case 3:
            return call(entry->getImplementation<GKFunctionOfSectionTurning>(), s && t, s, t);
        case 4: {
            const int n = intArgument(node->left);
            return call(entry->getImplementation<GKFunctionOfInt>(), true, n);
        }
        case 5: {
            const int n = intArgument(node->right);
            return call(entry->getImplementation<GKFunctionOfSectionInt>(), s != nullptr, s, n);
        }
        case 6:
        case 7: {
            const int n = intArgument(node->right);
            return call(entry->getImplementation<GKFunctionOfSectionTurningInt>(), s && t, s, t, n);
        }
        case 8: {
            if (!node->right)
                return evaluationError();
            const int n = intArgument(node->right->left);
            const int m = intArgument(node->right->right);
            return call(entry->getImplementation<GKFunctionOfSectionTurningTwoInts>(), s && t, s, t, n, m);
        }
        default:
            return 0.0;
        }
    }
    if (code < 600) {
        if (units != 2 && units != 3 && units != 5)
            return 0.0;
        if (!node->left || !node->right)
            return evaluationError();
        void* o = getVoidVariable(QStringLiteral("O"));
        void* tr = getVoidVariable(QStringLiteral("TR"));
        const bool bound = o && tr && s;
        const int n = intArgument(node->left->right);
        const int m = intArgument(node->right->left);
        if (units == 2)
            return call(entry->getImplementation<GKFunctionOfPathTwoInts>(), bound, o, tr, s, n, m);
        const int k = intArgument(node->right->right);
        return call(entry->getImplementation<GKFunctionOfPathThreeInts>(), bound, o, tr, s, n, m, k);
    }
    if (units != 1)
        return 0.0;
    const int n = intArgument(node->left);
    const QByteArray text = node->right ? node->right->name.toLocal8Bit() : QByteArray();
    return call(entry->getImplementation<GKFunctionOfIntText>(), true, n, text.constData());
}
