#pragma once
// Marks a function of a gateway library (ordlink, quolink) as one of its
// exports. The libraries are built with hidden visibility, so only what carries
// this mark becomes a symbol that a host can bind; a linker version script
// beside each library holds the same line.
#if defined(_WIN32)
#define LINGCHUAN_GATEWAY_EXPORT __declspec(dllexport)
#else
#define LINGCHUAN_GATEWAY_EXPORT __attribute__((visibility("default")))
#endif
