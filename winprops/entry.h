// The one exported function of the window-rating library libzomar1.so, as a
// C declaration for the programs that load the library.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Rates a window type of the project that the one-line file PATH (PATHLENGTH
// bytes, not NUL-terminated) names, and stores the U-value (W/m2K), the
// total solar energy transmittance and the direct solar transmittance at
// normal incidence in *UVALUE, *GVALUE and *DIRECTTRANS. SHADINGFLAG 1 rates
// the stored shading state instead of *WINDOWTYPE. UNIT is accepted and not
// used. Returns 0 on success; on any failure the three results are left as
// they were and the status of zomar1::RatingStatus is returned.
int GETWINDOWPROPERTIES(const int16_t* unit, const int16_t* windowType, float* uValue,
                        float* gValue, float* directTrans, const int16_t* shadingFlag,
                        const char* path, int32_t pathLength);

// The type of the function, for dlsym.
typedef int (*GetWindowPropertiesFn)(const int16_t*, const int16_t*, float*, float*, float*,
                                     const int16_t*, const char*, int32_t);

// What went wrong in the last call of GETWINDOWPROPERTIES of this process
// (empty after a rating that succeeded): the library's own text, for a
// window library that cannot be read its file, line and item. Copies at most
// SIZE - 1 bytes and a NUL into TEXT (nothing when TEXT is null or SIZE < 1)
// and returns the length of the whole message.
int32_t GETWINDOWMESSAGE(char* text, int32_t size);

typedef int32_t (*GetWindowMessageFn)(char*, int32_t);

#ifdef __cplusplus
}
#endif
