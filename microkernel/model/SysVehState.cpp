#include "microkernel/model/SysVehState.h"

#include <algorithm>

void SysVehState::Init(int n)
{
    types = static_cast<std::uint16_t>(std::max(n, 0));
    for (std::vector<int>* counts : { &out, &in, &lostOut, &lostIn, &waiting })
        counts->assign(static_cast<size_t>(types) + 1, 0);
}

void SysVehState::SetNewVehTypes(int n)
{
    if (n != types || out.empty())
        Init(n);
}

void SysVehState::Reset()
{
    for (std::vector<int>* counts : { &out, &in, &lostOut, &lostIn, &waiting })
        std::fill(counts->begin(), counts->end(), 0);
}

void SysVehState::EndTransitory()
{
    std::fill(out.begin(), out.end(), 0);
    std::fill(lostOut.begin(), lostOut.end(), 0);
}

void SysVehState::add(std::vector<int>& counts, int t, int amount)
{
    if (t < 1 || static_cast<size_t>(t) >= counts.size())
        return;
    counts[0] += amount;
    counts[static_cast<size_t>(t)] += amount;
}

int SysVehState::get(const std::vector<int>& counts, int t)
{
    return t >= 0 && static_cast<size_t>(t) < counts.size() ? counts[static_cast<size_t>(t)] : 0;
}
