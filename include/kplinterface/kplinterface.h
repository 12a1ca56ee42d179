#pragma once
// The component runtime kplinterface-1: creates objects that live in component
// modules loaded at run time, keeps every thread's last error and offers one heap
// that all modules of the process share.
//
// Every export is a plain C function (the caller cleans the stack) with 32-bit
// integers, pointers and zero-terminated UTF-16 strings. Non-zero results mean
// success; 0 means failure with the reason in the calling thread's last error.
// Nothing is thrown across the boundary.

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#include <uchar.h>
#endif

#include "kpl/compiler_kpl.h"

#if defined(KPLI_BUILDING)
#define KPLI_API KPL_EXPORT
#else
#define KPLI_API KPL_IMPORT
#endif
#if defined(_WIN32)
#define KPLI_CALL __cdecl
#else
#define KPLI_CALL
#endif

// Codes the runtime records as last error, with their texts.
#define KPLI_ERROR_PARAMETER 22         /* "parameter error" */
#define KPLI_ERROR_FILE_NOT_FOUND 2     /* "file not found" */
#define KPLI_ERROR_NO_FUNCTION 0x1001   /* "no interface function in module" */
#define KPLI_ERROR_NO_INSTANCE 0x1002   /* "can not create instance" */
#define KPLI_ERROR_HAS_REFERENCE 0x1003 /* "module already has reference" */

#ifdef __cplusplus
extern "C" {
#endif

// Creates an object of component `name` (fewer than 200 characters) in version
// `version` (null or fewer than 40 characters); flag 1 selects the debug file
// variant ("d"). The module is loaded from the program's own folder on first use
// and stays loaded. On success *out holds the interface `interfaceName` with one
// reference for the caller, who calls release() once. Returns 1 or 0.
KPLI_API int32_t KPLI_CALL kplICreateInstance(const char16_t* name, const char16_t* version, int32_t flag,
                                              const char16_t* interfaceName, void** out);

// Unloads the module of (name, version, flag) if its kplCanUnLoad agrees; a null
// name tries every loaded module and returns 1. A module that was never loaded
// gives 1 and records nothing. Returns 1 or 0.
KPLI_API int32_t KPLI_CALL kplITryUnLoad(const char16_t* name, const char16_t* version, int32_t flag);

// Records (code, copy of text) as the calling thread's last error.
KPLI_API void KPLI_CALL kplISetLastError(int32_t code, const char16_t* text);

// The calling thread's last error code; 0 when none was recorded.
KPLI_API int32_t KPLI_CALL kplIGetLastError(void);

// The calling thread's last error text (empty when none was recorded). The text
// stays readable until this same thread calls kplIGetLastErrorStr again; other
// threads cannot invalidate it. Copy it to keep it longer.
KPLI_API const char16_t* KPLI_CALL kplIGetLastErrorStr(void);

// A block of size bytes from the runtime's heap, or null.
KPLI_API void* KPLI_CALL kplIMalloc(uint32_t size);

// Gives a block from kplIMalloc back (null does nothing).
KPLI_API void KPLI_CALL kplIFree(void* block);

#ifdef __cplusplus
}
#endif
