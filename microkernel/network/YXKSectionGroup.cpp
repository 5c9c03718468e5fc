#include "microkernel/network/YXKSectionGroup.h"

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
