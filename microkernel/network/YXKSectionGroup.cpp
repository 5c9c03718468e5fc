#include "microkernel/network/YXKSectionGroup.h"

#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/run/KernelMessages.h"

#include <cmath>

#include "microkernel/network/enti.h"

YXKSectionGroup::YXKSectionGroup(const QKASection& input, int groupId, int partIndex)
    : YXKSection(input)
    , group(groupId)
    , part(partIndex)
{
}

YXKSection* YXKSectionGroup::GetFirstInGroup() const
{
    const YXKSection* first = this;
    while (YXKSection* before = first->GetPreviousInGroup())
        first = before;
    return const_cast<YXKSection*>(first);
}

int YXKSectionGroup::GetNumCarrLateralVRX() const
{
    const YXKSection* first = GetFirstInGroup();
    const YXKSection* end = last ? last : this;
    const bool right = first->TieneLateralDecho() >= 0 || end->TieneLateralDecho() >= 0;
    const bool left = first->TieneLateralIzdo() >= 0 || end->TieneLateralIzdo() >= 0;
    return (right ? 1 : 0) + (left ? 1 : 0);
}

int YXKSectionGroup::GetVRXOrdenCarril(int lane) const
{
    if (TieneLateralDecho() >= 0)
        return lane;
    if (GetFirstInGroup()->TieneLateralDecho() >= 0)
        return lane + 1;
    if (last && last->TieneLateralDecho() >= 0)
        return lane + 1;
    return lane;
}

double YXKSectionGroup::GetVRXPos(double position) const
{
    for (const YXKSection* before = previous; before; before = before->GetPreviousInGroup())
        position += before->length;
    return position;
}

bool YXKSectionGroup::IsPolysectionAnEntrance() const
{
    const YXKSection* first = GetFirstInGroup();
    return first == this ? IsAnEntrance() : first->IsAnEntrance();
}

int YXKSectionGroup::GetIdVRX() const
{
    return next && last ? last->id : id;
}

double YXKSectionGroup::GetLenghtVRX() const
{
    double total = 0.0;
    for (const YXKSection* s = last ? last : this; s; s = s->GetPreviousInGroup())
        total += s->length;
    return total;
}

double YXKSectionGroup::GetDensity() const
{
    int vehicles = 0;
    double lanes = 0.0;
    for (const YXKSection* s = GetFirstInGroup(); s; s = s->GetNextInGroup()) {
        for (void* e = s->GetEntities().head; e; e = NextElem(e))
            vehicles += static_cast<enti*>(e)->numVehicles;
        lanes += s->Get_Long_Carrils_Arc();
    }
    return lanes > 0.0 ? vehicles * 1000.0 / lanes : -1.0;
}

bool YXKSectionGroup::TieneLateralDechoIntermedio() const
{
    const int i = TieneLateralDecho();
    return i >= 0 && lateral[i].wholePart;
}

bool YXKSectionGroup::TieneLateralIzdoIntermedio() const
{
    const int i = TieneLateralIzdo();
    return i >= 0 && lateral[i].wholePart;
}

void YXKSectionGroup::setEntitiesTypeUpdate(int first, int others)
{
    bool isFirst = true;
    for (YXKSection* s = GetFirstInGroup(); s; s = s->GetNextInGroup()) {
        for (void* e = s->GetEntities().head; e; e = NextElem(e))
            static_cast<enti*>(e)->updateType = static_cast<std::uint8_t>(isFirst ? first : others);
        isFirst = false;
    }
}

void SectionGroupItem::RegisterSection(int index, YXKSectionGroup* section)
{
    if (index < 0)
        return;
    if (parts.size() <= static_cast<size_t>(index))
        parts.resize(static_cast<size_t>(index) + 1, nullptr);
    parts[static_cast<size_t>(index)] = section;
}

void SectionGroupItem::SetLastPreviousNextInGroup()
{
    YXKSectionGroup* lastPart = parts.empty() ? nullptr : parts.back();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i])
            continue;
        parts[i]->SetPreviousInGroup(i > 0 ? parts[i - 1] : nullptr);
        parts[i]->SetNextInGroup(i + 1 < parts.size() ? parts[i + 1] : nullptr);
        parts[i]->SetLastInGroup(lastPart);
    }
}

void YXKSectionGroup::CreateCnxas(YXKModel& model, bool withOD)
{
    if (!next) {
        YXKSection::CreateCnxas(model, withOD);
        return;
    }
    allocateCnxas(1);
    YXKCnxa& connection = connections[0];
    connection.destination = next;
    int first = 0;
    int last = 0;
    GetsCarrilsSortida(first, last);
    connection.originFromLane = static_cast<std::uint8_t>(first);
    connection.originToLane = static_cast<std::uint8_t>(last);
    next->GetsCarrilsEntrada(first, last);
    connection.destinationFromLane = static_cast<std::uint8_t>(first);
    connection.destinationToLane = static_cast<std::uint8_t>(last);
    connection.exitAngle = connection.turnAngle = 180;
    connection.speed = speedLimit;
    connection.yellowBoxSpeed = yellowBoxSpeed;
    endKind = 1;
    destinationNode = -1;
}

void YXKSectionGroup::ObtenerConexPrevias(YXKModel& model)
{
    previousConnections.clear();
    if (previous)
        return;
    YXKSection::ObtenerConexPrevias(model);
    const YXKSection* lastPart = last ? last : this;
    std::vector<YXKCnxa*> own;
    for (int i = 0; i < lastPart->GetNbCnxas(); ++i)
        own.push_back(lastPart->GetCnxa(i));
    for (PreviousConnection& record : previousConnections)
        record.connections = own;
}

int YXKSectionGroup::ObtenerCnxeEntidadesPolysection()
{
    if (!next)
        return 0;
    if (numConnections != 1)
        return PrintKernelMessage(1031);
    YXKCnxa* connection = &connections[0];
    for (int k = connection->originFromLane; k <= connection->originToLane; ++k) {
        enti* from = GetEntity(k);
        enti* to = next->GetEntity(connection->destinationFromLane + k - connection->originFromLane);
        if (!from || !to)
            continue;
        if (!AddEntitySuccessor(from, to, connection) || !AddEntityPredecessor(to, from)) {
            PrintKernelMessage(1001);
            return 1002;
        }
    }
    return 0;
}

YXKCnxa* YXKSectionGroup::Obtenir_Cnxa_segons_AngleGir(int key) const
{
    if (next)
        return numConnections > 0 ? &connections[0] : nullptr;
    return YXKSection::Obtenir_Cnxa_segons_AngleGir(key);
}

int YXKSectionGroup::Obtenir_Numero_Cnxa_segons_AngleGir(int key) const
{
    return next ? 0 : YXKSection::Obtenir_Numero_Cnxa_segons_AngleGir(key);
}

int SectionGroupItem::ConnexEntidades()
{
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        YXKSectionGroup* part = parts[i];
        if (!part)
            continue;
        if (const int code = part->ObtenerCnxeEntidadesPolysection())
            return code;
        for (void* e = part->GetEntities().head; e; e = NextElem(e)) {
            auto* entity = static_cast<enti*>(e);
            if (entity->kind == enti::eOnRamp || !entity->successors.head || !entity->points)
                continue;
            const enti* successor = static_cast<EntiSuccessorLink*>(entity->successors.head)->successor;
            if (!successor || !successor->points)
                continue;
            const double* end = entity->points + entity->numSegments * 3;
            entity->endPos += std::hypot(successor->points[0] - end[0], successor->points[1] - end[1]);
        }
    }
    return 0;
}

void SectionGroupItem::CalculateDistances()
{
    const size_t count = parts.size();
    for (size_t i = 0; i < count; ++i) {
        if (!parts[i])
            continue;
        for (void* e = parts[i]->GetEntities().head; e; e = NextElem(e)) {
            auto* entity = static_cast<enti*>(e);
            double total = 0.0;
            const enti* walk = entity;
            for (size_t hop = 0; hop + 1 + i < count; ++hop) {
                if (!walk->successors.head)
                    break;
                walk = static_cast<EntiSuccessorLink*>(walk->successors.head)->successor;
                if (!walk)
                    break;
                total += walk->endPos - walk->startPos;
            }
            entity->lengthToGroupEnd = total;
        }
    }
}
