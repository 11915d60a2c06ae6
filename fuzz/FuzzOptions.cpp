// Sanitizer settings of every fuzz target: a smaller quarantine of freed
// memory and shorter allocation stacks, so that a worker stays well below a
// gigabyte and spends its time in the readers.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=32:malloc_context_size=8";
}

// The help text's target lays its document out, which loads the system's font
// configuration once; fontconfig keeps that cache for the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
