// The page around the app's WebAssembly module: the canvas fitted to the phone's screen, the keyboard
// for names, the back button, sound, the screen kept on, saves kept in IndexedDB, offline start.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const keyboard = document.getElementById('keyboard');
  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const statusButton = document.getElementById('status-button');
  const DATA = '/data';
  const SENTINEL = ' '; // kept in the hidden input so that a backspace on an empty name still arrives

  // What the page did, for its own tests and for a look in the console.
  const page = window.maqPage = { syncs: 0, syncErrors: 0, syncing: false, firstFrame: 0, started: false,
                                  keyboardOpen: false, leaving: false, stepTimes: [], framesPresented: 0,
                                  box: null, times: {} };
  const STEP_TIMES_KEPT = 600;
  let stepStart = 0;

  function showStatus(text, button) {
    statusText.textContent = text;
    statusButton.hidden = !button;
    status.hidden = false;
  }
  statusButton.addEventListener('click', () => { window.location.reload(); });

  // --- The canvas: a portrait box in the viewport whose pixels are the device's own -----------------
  // Its size and place in CSS pixels are multiples of the smallest step that is whole device pixels at
  // this density (1 at 3, 4 at 1.75, 8 at 2.625), so that the buffer is the box times the ratio exactly
  // and lies on the device's pixel grid. A landscape viewport gets a 9 : 19.5 box in its middle.
  const PORTRAIT = 450 / 975;
  function gridStep(ratio) {
    for (let step = 1; step <= 64; step++)
      if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-6) return step;
    return 1;
  }
  function canvasBox() {
    const ratio = window.devicePixelRatio || 1;
    const step = gridStep(ratio);
    const viewWidth = Math.max(1, Math.floor(window.innerWidth));
    const viewHeight = Math.max(1, Math.floor(window.innerHeight));
    let width = viewWidth;
    if (viewWidth > viewHeight) width = Math.min(viewWidth, Math.floor(viewHeight * PORTRAIT));
    const snap = (v) => Math.max(step, Math.floor(v / step) * step);
    width = snap(width);
    const height = snap(viewHeight);
    const margin = (spare) => Math.max(0, Math.floor(spare / 2 / step) * step);
    return { width, height, ratio, left: margin(viewWidth - width), top: margin(viewHeight - height) };
  }
  function place(box) {
    canvas.style.position = 'fixed';
    canvas.style.left = box.left + 'px';
    canvas.style.top = box.top + 'px';
    canvas.style.width = box.width + 'px';
    canvas.style.height = box.height + 'px';
  }
  function fit() {
    const box = canvasBox();
    const last = page.box;
    if (last && last.width === box.width && last.height === box.height && last.ratio === box.ratio &&
        last.left === box.left && last.top === box.top) return;
    page.box = box;
    if (page.started) Module._maq_resize(box.width, box.height);
    place(box);
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  // A change of density alone fires no resize.
  (function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
  })();

  // --- Saves: the data folder lives in IndexedDB; every write is copied there, one copy at a time ---
  let syncQueued = false;
  function persist() {
    if (page.syncing) { syncQueued = true; return; }
    page.syncing = true;
    FS.syncfs(false, (error) => {
      page.syncing = false;
      if (error) { page.syncErrors++; console.error('could not keep the saves in IndexedDB', error); }
      else page.syncs++;
      if (syncQueued) { syncQueued = false; persist(); }
    });
  }
  let persistAsked = false;
  function askPersistentStorage() {
    if (persistAsked || !navigator.storage || !navigator.storage.persist) return;
    persistAsked = true;
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
  }

  // --- The screen stays on while the app asks for it (the lock goes when the page is hidden) -------
  let wantAwake = false;
  let wakeLock = null;
  function keepAwake() {
    if (!wantAwake || wakeLock || !('wakeLock' in navigator) || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLock = lock;
      lock.addEventListener('release', () => { wakeLock = null; });
      if (!wantAwake) lock.release();
    }).catch(() => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') keepAwake();
    else if (page.started) persist();
  });
  window.addEventListener('pagehide', () => { if (page.started) persist(); });

  // --- Sound: browsers start audio only from a finished tap -----------------------------------------
  function resumeAudio() {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state !== 'running') context.resume().catch(() => {});
  }

  // --- The back button: one history entry of our own; going back to it is the back key ------------
  let armed = false;
  function arm() {
    if (armed || page.leaving) return;
    armed = true;
    history.pushState({ maquininha: true }, '');
  }
  window.addEventListener('popstate', () => {
    if (page.leaving || !armed) return;
    armed = false;
    if (page.started) Module._maq_key(2);
    arm();
  });

  // --- Names: a hidden input brings up the phone's keyboard and feeds the focused text field -------
  function openKeyboard() {
    keyboard.style.display = 'block';
    keyboard.value = SENTINEL;
    keyboard.focus({ preventScroll: true });
    keyboard.setSelectionRange(SENTINEL.length, SENTINEL.length);
    page.keyboardOpen = true;
  }
  function closeKeyboard() {
    page.keyboardOpen = false;
    keyboard.blur();
    keyboard.style.display = 'none';
    canvas.focus({ preventScroll: true });
  }
  function takeTyped() {
    const value = keyboard.value;
    if (value.startsWith(SENTINEL)) {
      const typed = value.slice(SENTINEL.length);
      if (typed) Module.ccall('maq_type', null, ['string'], [typed]);
    } else {
      // The sentinel went: a backspace (what replaced it, if anything, was typed after it).
      Module._maq_key(1);
      if (value) Module.ccall('maq_type', null, ['string'], [value]);
    }
    keyboard.value = SENTINEL;
    keyboard.setSelectionRange(SENTINEL.length, SENTINEL.length);
  }
  keyboard.addEventListener('input', (event) => { if (!event.isComposing) takeTyped(); });
  keyboard.addEventListener('compositionend', takeTyped);
  keyboard.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') { event.preventDefault(); takeTyped(); Module._maq_key(0); }
    else if (event.key === 'Escape') { event.preventDefault(); Module._maq_key(2); }
    else if (event.key === 'Backspace' && keyboard.value === '') { event.preventDefault(); Module._maq_key(1); }
  });

  // A tap that ends on a text field opens the keyboard right here: phones show it only from a tap.
  function tapEnded(clientX, clientY) {
    resumeAudio();
    arm();
    askPersistentStorage();
    if (!page.started) return;
    const box = canvas.getBoundingClientRect();
    const x = (clientX - box.left) / box.width;
    const y = (clientY - box.top) / box.height;
    if (x >= 0 && x <= 1 && y >= 0 && y <= 1 && Module._maq_text_field_at(x, y)) openKeyboard();
  }
  canvas.addEventListener('touchend', (event) => {
    if (event.touches.length === 0 && event.changedTouches.length === 1)
      tapEnded(event.changedTouches[0].clientX, event.changedTouches[0].clientY);
    else resumeAudio();
  });
  canvas.addEventListener('pointerup', (event) => { if (event.pointerType !== 'touch') tapEnded(event.clientX, event.clientY); });
  window.addEventListener('keydown', () => { resumeAudio(); arm(); });

  // --- The module ---------------------------------------------------------------------------------
  window.Module = {
    canvas: canvas,
    preRun: [() => {
      page.times.runtime = Math.round(performance.now());
      FS.mkdir(DATA);
      FS.mount(FS.filesystems.IDBFS, {}, DATA);
      Module.addRunDependency('saves');
      FS.syncfs(true, (error) => {
        if (error) console.error('could not read the saves from IndexedDB', error);
        Module.removeRunDependency('saves');
      });
    }],
    postRun: [() => {
      page.times.started = Math.round(performance.now());
      for (const entry of performance.getEntriesByType('resource')) {
        const name = entry.name.split('/').pop();
        if (/^maquininha\.(wasm|data)$/.test(name)) page.times[name.replace('maquininha.', '') + 'Fetched'] = Math.round(entry.responseEnd);
      }
      page.started = true;
      status.hidden = true;
      // The app opened its window at the box of that moment: placed, and any change since then told.
      page.box = null;
      fit();
      canvas.focus({ preventScroll: true });
      // The main loop draws in animation frames: the second frame from here has shown the first picture.
      requestAnimationFrame(() => requestAnimationFrame(() => { page.firstFrame = performance.now(); }));
    }],
    onRuntimeInitialized: () => { page.times.main = Math.round(performance.now()); },
    // How long each of the app's frames takes to compute (the browser draws it after).
    preMainLoop: () => {
      stepStart = performance.now();
      if (!page.times.firstStepBegun) page.times.firstStepBegun = Math.round(stepStart);
    },
    postMainLoop: () => {
      const now = performance.now();
      page.stepTimes.push(now - stepStart);
      if (page.stepTimes.length > STEP_TIMES_KEPT) page.stepTimes.shift();
      if (!page.times.firstStepEnded && page.framesPresented > 0) {
        page.times.firstStepEnded = Math.round(now);
        page.times.stepsToFirstPicture = page.stepTimes.length;
      }
    },
    // SDL's log lines carry their level ("INFO: ..."); anything else on stderr is an error.
    print: (text) => console.log(text),
    printErr: (text) => {
      const level = /^(VERBOSE|DEBUG|INFO|WARN|ERROR|CRITICAL): /.exec(text);
      if (!level) console.error(text);
      else if (level[1] === 'WARN') console.warn(text.slice(level[0].length));
      else if (level[1] === 'ERROR' || level[1] === 'CRITICAL') console.error(text.slice(level[0].length));
      else console.log(text.slice(level[0].length));
    },
    setStatus: (text) => { if (text && !page.started) statusText.textContent = 'Carregando…'; },
    onAbort: () => showStatus('A Maquininha parou. Recarregue a página.', true),
    // Hooks the app calls (engine/host/WebPage, engine/platform).
    maqBox: () => { if (!page.box) page.box = canvasBox(); return page.box; },
    maqPresented: (count) => { page.framesPresented = count; },
    maqPersist: persist,
    maqShowKeyboard: (on) => {
      if (on && !page.keyboardOpen) openKeyboard();
      else if (!on && page.keyboardOpen) closeKeyboard();
    },
    maqKeepScreenOn: (on) => {
      wantAwake = on;
      if (on) keepAwake();
      else if (wakeLock) wakeLock.release();
    },
    maqQuit: () => {
      page.leaving = true;
      wantAwake = false;
      if (wakeLock) wakeLock.release();
      persist();
      // Out through the history (our entry and the page's own); a page opened first has nowhere to go.
      history.go(armed ? -2 : -1);
      setTimeout(() => showStatus('Maquininha fechada.', true), 400);
    },
  };
  window.addEventListener('error', (event) => {
    if (!page.started) showStatus('Não foi possível abrir a Maquininha: ' + event.message, true);
  });

  if ('serviceWorker' in navigator && window.isSecureContext)
    window.addEventListener('load', () => { navigator.serviceWorker.register('sw.js').catch(() => {}); });
})();
