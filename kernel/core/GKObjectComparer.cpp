#include "kernel/core/GKObjectComparer.h"

bool GKObjectComparer::anything = false;
bool GKObjectComparer::field1IsANumber = false;
bool GKObjectComparer::field2IsANumber = false;
double GKObjectComparer::valueDouble = 0.0;
double GKObjectComparer::valueDouble2 = 0.0;
double GKObjectComparer::valueInt = 0.0;
double GKObjectComparer::valueInt2 = 0.0;
QString GKObjectComparer::valueText1;
QString GKObjectComparer::valueText2;

bool GKObjectComparer::compare(GKObject*, GKColumn*, Operator, const QString&, const QString&) { return false; }
bool GKObjectComparer::compare(GKObject*, GKColumn*, Operator, const QString&, const QString&, QString&, bool*) { return false; }
bool GKObjectComparer::compare(GKObject*, GKColumn*, Operator, double, double) { return false; }
