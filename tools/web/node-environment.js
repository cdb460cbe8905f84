// Unit tests under node: the program sees the process's environment (SDL_VIDEODRIVER=dummy and the
// like), as a native test does; the WebAssembly file is read from disk (this emscripten would try
// node's fetch on a file path).
globalThis.fetch = undefined;
Module['preRun'] = (Module['preRun'] || []).concat([function () { Object.assign(ENV, process.env); }]);
