// Under AddressSanitizer, freed memory is handed out again at once and new blocks are not filled, so
// that a rasteriser reading memory it never wrote sees what the test left there (ArtRasterTest).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAQ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MAQ_ASAN 1
#endif

#ifdef MAQ_ASAN
extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=0:quarantine_size_mb=0"; }
#endif
