#pragma once
// Marks a layer or group as being walked for as long as the guard lives, so that one met again on the
// same walk (damaged data nesting it into itself) is never entered twice.

class GKWalkGuard
{
public:
    explicit GKWalkGuard(bool& flag) : entered(!flag), flag(flag) { flag = true; }
    ~GKWalkGuard()
    {
        if (entered)
            flag = false;
    }
    GKWalkGuard(const GKWalkGuard&) = delete;
    GKWalkGuard& operator=(const GKWalkGuard&) = delete;

    /// False when the walk was already inside: the caller leaves it alone.
    const bool entered;

private:
    bool& flag;
};
