#pragma once
// Declares, at library load, that a library exports a type's "InitType" and "Factory".
//
// Type names read from files or the clipboard are only ever resolved to the initialiser
// and factory of declared types, so such a name can never reach any other export.
// Place VRX_DECLARE_TYPE(GKSection) in the library that defines GKSectionInitType and
// GKSectionFactory.

#include "kernel/vrxkernel_export.h"

/// Records the type name in the process-wide set of declared types; returns true.
extern "C" VRXKERNEL_EXPORT bool GKDeclareType(const char* typeName);

#define VRX_DECLARE_TYPE_CONCAT2(a, b) a##b
#define VRX_DECLARE_TYPE_CONCAT(a, b) VRX_DECLARE_TYPE_CONCAT2(a, b)

#define VRX_DECLARE_TYPE(TypeName)                                                            \
    namespace {                                                                               \
    [[maybe_unused]] const bool VRX_DECLARE_TYPE_CONCAT(vrxTypeDeclared_, TypeName) =         \
        GKDeclareType(#TypeName);                                                             \
    }
