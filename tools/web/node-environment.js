// Unit tests under node: the program sees the process's environment (SDL_VIDEODRIVER=dummy and the
// like), as a native test does.
Module['preRun'] = (Module['preRun'] || []).concat([function () { Object.assign(ENV, process.env); }]);
