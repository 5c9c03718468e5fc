#include "microkernel/run/KernelMessages.h"

#include "simlibs/basecontainers/RAZeziObject.h"
#include "simlibs/legacynet/LXMessages.h"

#include <QString>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct KernelMessage
{
    int code;
    const char* format;
};

const KernelMessage kTable[] = {
    { 1001, "Referencia a un Id. de arco desconocido. Id = '%d'" },
    { 1002, "Error alocatando memoria" },
    { 1003, "Los arcos '%d' y '%d' no tienen entidades conectables" },
    { 1004, "Los arcos '%d' y '%d' no pueden conectarse en Juncture" },
    { 1005,
        "Sobrepasado el maximo de entidades entrando en una sola entidad.\nLa Entidad esta en el arco: %d" },
    { 1006, "Empleo inadecuado de un arco de salida. Id = '%d' " },
    { 1013,
        "Formato correcto: $ vemora <nombre_red> <nombre_result> <nombre_param>  <si/no(para inf)>(max. 20 "
        "chars)" },
    { 1014, "Esta red no tiene ningun arco que sea tipo SALIDA" },
    { 1027, "Vehiculo sale de un carril sin salida" },
    { 1028, "Entity without connection" },
    { 1029, "Entity without connection" },
    { 1030, "No theoretical feasible lane exists for this section '%d'" },
    { 1031, "No existe Conexion entre dos arcos supuestamente conectados" },
    { 1032, "No puede abrir fichero de parametros" },
    { 1033, "Lane number %2d at Section %5d has no turning\n" },
    { 1034, "Centroid %d has a Node Connection From\n" },
    { 1036, "Parameter out of range" },
    { 1037, "The file 'Streams' has an invalid format" },
    { 1038, "Invalid number of sections in the stream '%s'" },
    { 1039, "Sections unknown or  not connected in the stream '%s'" },
    { 1040, "The Stream '%s' is already defined" },
    { 1041, "Result States Not Defined" },
    { 1042, "Saving State of Section '%d'" },
    { 1043, "Loading Traffic Result" },
    { 1044, "Loading Initial Messages" },
    { 1045, "Getting Control Metering" },
    { 1046, "Getting Control Junction" },
    { 1047, "Invalid Initial or End Time Simulation" },
    { 1048, "Cannot open file: \n %s\n" },
    { 1051, "Fuel Consumption Model disabled-,\n because types haven't defined their parameters" },
    { 1052, "Pollution Model disabled,\n because types haven't defined their parameters" },
    { 1053, "There are more than one state defined at time '%s'" },
    { 1054, "No state defined at simulation time'%s' - '%s'" },
    { 1055, "Cannot load Control Plan\n\nAll junctions and meterings are uncontrolled" },
    { 1057, "Error opening default route based param file" },
    { 1058, "Error opening default route based param file" },
    { 1059, "Error opening default run time param file" },
    { 1060, "Error opening default model param file\n" },
    { 1061, "Error opening default random param file" },
    { 1062, "Error opening default report param file" },
    { 1063, "Error opening default detection param file" },
    { 1064, "Model Parameter out of range" },
    { 1065, "Error loading periodic time from report param file" },
    { 1066, "Error loading sections in file DefEstad" },
    { 1067, "Error loading routes in file DefEstad" },
    { 1068, "Error loading types option in file DefEstad" },
    { 1070, "There is not any turning in the network" },
    { 1072, "This network is and old version.\nUse Orvid to convert it to v3.2\n" },
    { 1073, "Error opening default o/d matrix report param file" },
    { 1074, "Error in Statistics by origin centroids, file DefODEstad" },
    { 1075, "Error in Statistics by dest. centroids, file DefODEstad" },
    { 1076, "Error file DefODEstad: Statistics by pairs of centroids" },
    { 1077, "Error reading number of centroids pairs, file DefODEstad" },
    { 1078, "Error reading a pair of centroids, file DefODEstad" },
    { 1079, "Section %d has no Internal Identifier\n" },
    { 1080, "Section %d has Internal Identifier greater than Number of Sections\n" },
    { 1081, "Can't create Incident" },
    { 1084, "Some inconsistent State" },
    { 1085, "Some inconsistent State" },
    { 1086, "The DataSource specified does not work.\nMaybe the database has been removed." },
    { 1089, "Output Location: No DataSource speficied." },
    { 2001, "Simulation Run Time has been changed\n" },
    { 2002, "Pollution parameters not defined in types :\n %s" },
    { 2003, "Pollution Model disabled,\nbecause there are some types with\n different number of pollutants" },
    { 2004, "Fuel Consumption parameters not defined in types :\n %s" },
    { 2005, "O/D Pair unconnected\n Origin %4d - Destination %4d\n" },
    { 2006, "Report Time Interval lower than Path Calculation Cycle" },
    { 2007, "Report Time Interval greater than Path Calculation Cycle" },
    { 2008, "Report Time Interval not defined\nPath Calculation Cycle used instead" },
    { 2009, "Invalid Route Based Type. Fixed Distance Type used instead" },
    { 2010, "The File ActionMess is empty" },
    { 2011, "The message definition format is: #MISSATGE Nom_Panel Text N.Actions" },
    { 2012, "Message not defined" },
    { 2013, "The format of Actions identifiers incorrect" },
    { 2014, "The general format of ActionsMess is incorrect" },
    { 2015, "The action definition format is: #ACCIO IdAction list_Sections" },
    { 2016, "Action not defined" },
    { 2017, "Action repeated" },
    { 2018, "Section Not defined" },
    { 2019, "Cnxpte Not defined" },
    { 2020, "Statistics by types not available for Routes" },
    { 2021, "Calulation of deviations not available for Routes" },
    { 2022, "Vehicle Types in actions do not match with\nvehicle types in traffic data" },
    { 2023,
        "An action defined in section %d reroutes to centroid %d\nwhich cannot be reached from this "
        "section.\nThis rerouting will not be taking into account\n" },
    { 2024, "File DefODEstad: The number of pairs read is lower than the number expected" },
    { 2025, "File DefODEstad: The centroid %d is not defined in the current network" },
    { 2026, "File DefEstad: The section %d is not defined in the current network" },
    { 2027, "Inconsistent file %s.\nDefault file will be assigned" },
    { 2028, "Error loading definition Messages-Actions.\nA default Definition has been saved\n" },
    { 2029, "Cannot load Initial State" },
    { 2030, "Pollution Model disabled,\nbecause there are some types with\n different name of pollutants" },
    { 2031, "Error Reading incident in section %d. The section does not exist\n" },
    { 2032, "Error Reading incident in lane %d in section %d. The lane does not exist\n" },
    { 2033, "Error Reading incident in lane %d in section %d. The position and/or length are not correct\n" },
    { 2034,
        "RouteBasedPar file is version v3.2 or older.\nDefault values have been assigned to some "
        "parameters.\nUse command Experiment/Route Choice to save parameters as\nversion v4.0." },
};

QString currentText;
// 4096 characters and the terminator.
char formatted[4097];

void printWithPrefix(bool error, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    giprint(error ? "ERROR - %s\n " : "WARNING - %s\n", bytes.constData());
}

} // namespace

const char* KernelMessageFormat(int code)
{
    for (const KernelMessage& message : kTable)
        if (message.code == code)
            return message.format;
    return nullptr;
}

QString CurrentKernelMessage()
{
    return currentText;
}

int PrintKernelMessage(int code, ...)
{
    if (code == 0)
        return 0;
    QString text;
    if (code <= 1000) {
        text = QString::fromLatin1(LXGetMessage(code));
    } else if (const char* format = KernelMessageFormat(code)) {
        std::vector<char> buffer(std::strlen(format) + 4096);
        va_list arguments;
        va_start(arguments, code);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        va_end(arguments);
        currentText = QString::fromLatin1(buffer.data());
        text = currentText;
    } else {
        // A code without a text of its own: the current text stays as it was.
        text = QStringLiteral("Message %1").arg(code);
    }
    printWithPrefix(code <= 2000, text);
    return code;
}

void PrintKernelWarning(const QString& text)
{
    giprint("WARNING - %s\n", text.toLatin1().constData());
}

void PrintKernelError(const QString& text)
{
    giprint("ERROR - %s\n", text.toLatin1().constData());
}

void PrintFormattedKernelWarning(const char* format, ...)
{
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(formatted, sizeof formatted, format, arguments);
    va_end(arguments);
    PrintKernelWarning(QString::fromLatin1(formatted));
}
