// Drives the web build in headless Chromium through the DevTools protocol (over --remote-debugging-pipe)
// with real touch events at a phone's viewport, as a family would use it at the table.
// Usage: node tools/web/browser-test.mjs URL SHOTS_DIR PROFILE_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [url, shotsDir, profileDir] = process.argv.slice(2);
if (!url || !shotsDir || !profileDir) {
  console.error('usage: node browser-test.mjs URL SHOTS_DIR PROFILE_DIR');
  process.exit(2);
}
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const LONG = 90000;   // loading the page, the first frame
const STEP = 20000;   // one step of a flow (animations take a second or two)

// The baseline a user's frames compare with: a page that only clears a WebGL canvas of the app's size.
const CLEARED_CANVAS = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; } canvas { display: block; }</style></head><body>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio); c.height = Math.round(innerHeight * devicePixelRatio);
c.style.width = innerWidth + 'px'; c.style.height = innerHeight + 'px';
const gl = c.getContext('webgl');
window.cleared = { frames: 0 };
function frame() { gl.clearColor(0.16, 0.39, 0.31, 1); gl.clear(gl.COLOR_BUFFER_BIT); cleared.frames++; requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;

// --- A DevTools client over the pipe: JSON messages separated by NUL bytes ------------------------
class Browser {
  constructor() {
    const args = ['--headless=new', '--remote-debugging-pipe', '--no-sandbox', '--no-first-run',
      '--no-default-browser-check', '--disable-background-networking', '--disable-extensions',
      '--disable-sync', '--mute-audio', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=document-user-activation-required', `--user-data-dir=${profileDir}`, 'about:blank'];
    this.process = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.process.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    this.writer = this.process.stdio[3];
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    this.process.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => this.process.on('exit', resolve));
    this.process.on('exit', (code) => {
      for (const { reject } of this.pending.values()) reject(new Error(`chromium ended (${code}): ${this.stderr}`));
      this.pending.clear();
    });
  }
  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.writer.write(JSON.stringify(message) + '\0');
    });
  }
  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]); } catch (e) { /* gone */ }
    if (this.process.exitCode === null) this.process.kill('SIGKILL');
    await this.exited;
  }
}

// --- One tab of the phone --------------------------------------------------------------------------
class Phone {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.log = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled')
        this.log.push(`${m.params.type}: ${m.params.args.map((a) => a.value ?? a.description ?? '').join(' ')}`);
      if (m.method === 'Runtime.exceptionThrown')
        this.log.push(`exception: ${m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text}`);
      if (this.log.length > 200) this.log.shift();
    });
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }
  // Polls a check until it gives a truthy value; the failure names what was awaited and the last answer.
  async waitFor(what, check, timeout = STEP) {
    const start = Date.now();
    let last;
    for (;;) {
      try { last = await check(); } catch (e) { last = { ok: false, result: e.message }; }
      if (last && last.ok !== false) return last;
      if (Date.now() - start > timeout) {
        throw new Error(`waited ${timeout / 1000} s for ${what}; last: ${JSON.stringify(last)}\n` +
                        `page log:\n  ${this.log.slice(-15).join('\n  ')}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  // Frames drawn by the page (animation frames), to hold touches across the app's frames.
  frames(n) {
    return this.eval(`new Promise((done) => { let left = ${n}; const f = () => (--left <= 0 ? done(true) : requestAnimationFrame(f)); requestAnimationFrame(f); })`);
  }
  async probe(line) {
    const answer = await this.eval(`window.Module && Module._maq_probe ? Module.ccall('maq_probe', 'string', ['string'], [${JSON.stringify(line)}]) : 'error the app has not started'`);
    const ok = answer.startsWith('ok');
    return { ok, result: answer.slice(ok ? 3 : 6), line };
  }
  async expect(line, timeout = STEP) { return this.waitFor(`"${line}"`, () => this.probe(line), timeout); }
  async scene(name, timeout = STEP) { return this.expect(`expect-scene ${name}`, timeout); }
  // Where on the page (CSS pixels) a fraction of the canvas lies.
  async pagePoint(fx, fy) {
    const box = await this.eval(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    return { x: box[0] + fx * box[2], y: box[1] + fy * box[3] };
  }
  async touch(points, holdFrames = 3) {
    const touchPoints = points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 }));
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    await this.frames(holdFrames);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.frames(2);
  }
  // Waits until `press TARGET` would find it visible, uncovered and at rest (the same place a few frames
  // apart: screens slide in), then taps its centre with a finger.
  async tap(target) {
    const at = await this.settled(target);
    const [fx, fy] = at.result.split(' ').map(Number);
    await this.touch([await this.pagePoint(fx, fy)]);
  }
  async settled(target) {
    return this.waitFor(`${target} to be on the screen and still`, async () => {
      const first = await this.probe(`locate ${target}`);
      if (!first.ok) return first;
      await this.frames(6);
      const second = await this.probe(`locate ${target}`);
      return second.ok && second.result === first.result ? second : { ok: false, result: `moving: ${first.result} then ${second.result}` };
    });
  }
  async gone(target) {
    return this.waitFor(`${target} to go`, async () => !(await this.probe(`locate ${target}`)).ok);
  }
  // Two fingers at once, as a player card lays its dots; points in the app's 720x1280 frame, y up.
  async card(a, b, until) {
    const p = await this.pagePoint(a[0] / 720, 1 - a[1] / 1280);
    const q = await this.pagePoint(b[0] / 720, 1 - b[1] / 1280);
    const touchPoints = [{ x: p.x, y: p.y, id: 1 }, { x: q.x, y: q.y, id: 2 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    try {
      await this.expect(until);
    } finally {
      await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
  }
  async type(text) {
    await this.waitFor('the name keyboard to open', () => this.eval(`maqPage.keyboardOpen && document.activeElement && document.activeElement.id === 'keyboard'`));
    await this.send('Input.insertText', { text });
    await this.frames(2);
  }
  async enter() {
    const key = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 };
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key, text: '\r' });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    await this.waitFor('the name keyboard to close', () => this.eval(`!maqPage.keyboardOpen`));
  }
  async shot(name) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const file = path.join(shotsDir, `${name}.png`);
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return file;
  }
  async viewport(width, height, deviceScaleFactor) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: true });
  }
  // The canvas's buffer and its box on the page in device pixels; `exact` when they are the same pixels
  // (size and place on the device's pixel grid).
  async canvasPixels() {
    const c = await this.eval(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      const d = window.devicePixelRatio; return { width: c.width, height: c.height, boxWidth: r.width * d,
      boxHeight: r.height * d, left: r.left * d, top: r.top * d, ratio: d }; })()`);
    const whole = (v) => Math.abs(v - Math.round(v)) < 1e-6;
    c.exact = c.boxWidth === c.width && c.boxHeight === c.height && whole(c.left) && whole(c.top);
    return c;
  }
  // Waits until the canvas's buffer is its box at the device's density, the app drawn at that size.
  // With `size` ([w, h]), waits for that canvas size too: a resize reaches the page a few frames late.
  async sharpAt(what, size) {
    const c = await this.waitFor(`the canvas to be whole device pixels ${what}`, async () => {
      const c = await this.canvasPixels();
      if (!c.exact) return { ok: false, result: c };
      if (size && (c.width !== size[0] || c.height !== size[1])) return { ok: false, result: c };
      const screen = await this.probe('screen');
      return screen.ok && screen.result === `${c.width}x${c.height}` ? c : { ok: false, result: { c, screen } };
    });
    return c;
  }
  // The intervals between the page's animation frames over n frames, in ms.
  frameIntervals(n) {
    return this.eval(`new Promise((done) => { const t = []; let last = 0; const f = (now) => {
      if (last) t.push(now - last); last = now; if (t.length >= ${n}) done(t); else requestAnimationFrame(f); };
      requestAnimationFrame(f); })`);
  }
  // The page being left is marked, so that its first frame is not taken for the new page's.
  async open(address) {
    await this.eval('window.maqLeft = true').catch(() => {});
    await this.send('Page.navigate', { url: address });
    await this.started();
  }
  async reload() {
    await this.eval('window.maqLeft = true');
    await this.send('Page.reload', { ignoreCache: false });
    await this.started();
  }
  async started() {
    await this.waitFor('the first frame', () => this.eval(`!window.maqLeft && !!(window.maqPage && maqPage.firstFrame > 0)`), LONG);
  }
  async savesSettled(after) {
    return this.waitFor('the saves to reach IndexedDB',
      () => this.eval(`maqPage.syncs > ${after} && !maqPage.syncing && maqPage.syncErrors === 0`));
  }
}

async function openPhone(browser) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const phone = new Phone(browser, sessionId);
  phone.targetId = targetId;
  await phone.send('Page.enable');
  await phone.send('Runtime.enable');
  await phone.send('Emulation.setDeviceMetricsOverride', VIEWPORT);
  await phone.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return phone;
}

// --- The flows ------------------------------------------------------------------------------------
const figures = { targets: {} };
const steps = [];
// Speed figures are measured and told, not failed on: the machine may be shared.
function target(what, met, value) {
  figures.targets[what] = `${met ? 'met' : 'NOT met'}: ${value}`;
  console.log(`     ${met ? 'met    ' : 'NOT met'} ${what}: ${value}`);
}
async function step(name, body) {
  const start = Date.now();
  await body();
  steps.push(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  console.log(steps[steps.length - 1]);
}

async function registerByColour(phone, name, colourButton) {
  await phone.tap('ScreenNewPlayer.inputName');
  await phone.type(name);
  await phone.expect(`expect TextInput.textComponent "${name}"`);
  return async () => {
    await phone.enter();
    await phone.tap('ScreenNewPlayer.OnClickNext');
    await phone.tap(colourButton);
  };
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function percentile95(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length * 0.95)];
}

// While a receipt prints (90 frames): the app's step times and the page's frame intervals.
async function receiptFigures(phone, name) {
  await phone.eval('maqPage.stepTimes.length = 0');
  const intervals = await phone.frameIntervals(90);
  const times = await phone.eval('maqPage.stepTimes.slice()');
  figures[`${name}Frames`] = times.length;
  figures[`${name}StepMedianMs`] = +median(times).toFixed(2);
  figures[`${name}StepP95Ms`] = +percentile95(times).toFixed(2);
  figures[`${name}FrameIntervalMedianMs`] = +median(intervals).toFixed(2);
  figures[`${name}FrameIntervalP95Ms`] = +percentile95(intervals).toFixed(2);
}

// From the game mode's screen to the table: Ana (red) and Beto (green) typed, no card, the usual amount.
async function newMatchByColour(phone, shots = false) {
  await phone.tap('PopupNewMod.OnClickClose').catch(() => {});
  await phone.tap('ConfigChooseGameMode.OnClickConfirm');
  await phone.scene('ChooseCardMode');
  await phone.tap('ConfigChooseCardMode.OnClickWithoutCard');
  await phone.scene('RegisterPlayers');
  const finishAna = await registerByColour(phone, 'Ana', 'ScreenNewPlayer.OnClickPointRed');
  if (shots) await phone.shot('02_registration_keyboard');
  await finishAna();
  await phone.tap('ScreenNewPlayer.OnClickRegisterAnother');
  const finishBeto = await registerByColour(phone, 'Beto', 'ScreenNewPlayer.OnClickPointGreen');
  await finishBeto();
  await phone.expect('expect ScreenNewPlayer.textPlayerName "Beto"');
  await phone.expect('expect ScreenNewPlayer.textRegisteredPlayers[0] "Ana"');
  await phone.tap('ScreenNewPlayer.OnClickStartMatch');
  await phone.scene('ChangeValue');
  await phone.tap('ConfigChangeValue.OnClickContinue');
  await phone.scene('Game');
  await phone.expect('expect-balance Red 10000');
  await phone.expect('expect-balance Green 10000');
  await phone.tap('ManagerGame.OnClickStart');
}

// A payment of `digits` to the bank by the red player, its receipt closed.
async function payBank(phone, digits) {
  await phone.tap('ManagerGame.OnClickPayBank');
  for (const digit of digits) await phone.tap(`ScreenInputValue.OnClick${digit}`);
  await phone.tap('ScreenInputValue.OnClickOk');
  await phone.tap('ScreenMachine.OnClickPointRed');
  // Concluir takes taps once it has grown live, a while after the print.
  await phone.settled('ScreenMachine.OnClickDone');
  await phone.frames(90);
  await phone.tap('ScreenMachine.OnClickDone');
}

// From the main menu, JOGAR must lead to the set-up: no saved match is offered.
async function playLeadsToSetUp(phone) {
  await phone.scene('MainMenu');
  await phone.tap('ConfigMainMenu.OnClickPlay');
  const where = await phone.waitFor('the set-up or a resume offer', async () => {
    if ((await phone.probe('expect-scene ChooseGameMode')).ok) return 'set-up';
    if ((await phone.probe('locate PopupSavedGameFound.OnClickYes')).ok) return 'offer';
    return { ok: false, result: 'neither yet' };
  });
  if (where !== 'set-up') {
    const name = await phone.probe('expect PopupSavedGameFound.names[0] ""');
    throw new Error(`JOGAR offers the finished match again (${name.result})`);
  }
}

async function run() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const browser = new Browser();
  let phone;
  try {
    phone = await openPhone(browser);

    await step('the main menu renders', async () => {
      await phone.open(url);
      figures.firstFrameMs = await phone.eval('Math.round(maqPage.firstFrame)');
      const size = await phone.eval(`[document.getElementById('canvas').width, document.getElementById('canvas').height]`);
      if (size[0] !== 1170 || size[1] !== 2532) throw new Error(`the canvas is ${size[0]}x${size[1]}, not 1170x2532 (390x844 at 3x)`);
      await phone.scene('MainMenu');
      await phone.expect('locate ConfigMainMenu.OnClickPlay');
      await phone.frames(30);
      const file = await phone.shot('01_menu');
      if (fs.statSync(file).size < 40000) throw new Error(`${file} is nearly empty: no art drawn?`);
    });

    await step('nothing is drawn while nothing moves; frames as often as a cleared canvas', async () => {
      // The cleared-canvas page of the same size, in another tab of the same run.
      const blank = await openPhone(browser);
      await blank.send('Page.navigate', { url: `data:text/html;base64,${Buffer.from(CLEARED_CANVAS).toString('base64')}` });
      await blank.waitFor('the cleared canvas', () => blank.eval(`!!window.cleared && cleared.frames > 30`), LONG);
      await blank.send('Target.activateTarget', { targetId: blank.targetId }).catch(() => {});
      const baseline = median(await blank.frameIntervals(120));
      await blank.send('Page.close');
      await phone.send('Page.bringToFront');
      figures.clearedCanvasFrameMedianMs = +baseline.toFixed(2);
      const menu = median(await phone.frameIntervals(120));
      figures.idleMenuFrameMedianMs = +menu.toFixed(2);
      target('idle menu frame interval equal to the cleared canvas\'s', menu <= baseline * 1.1 + 0.5, `${menu} ms against ${baseline} ms`);
      const before = await phone.eval('maqPage.framesPresented');
      await new Promise((r) => setTimeout(r, 2000));
      const idle = (await phone.eval('maqPage.framesPresented')) - before;
      figures.idleMenuFramesPresentedIn2s = idle;
      if (idle > 3) throw new Error(`the idle menu presented ${idle} frames in 2 s`);
    });

    await step('a turn of the phone keeps the canvas on whole device pixels', async () => {
      const fresh = await phone.shot('01b_menu_fresh');
      await phone.viewport(844, 390, 3);
      const landscape = await phone.sharpAt('in landscape');
      if (landscape.width >= landscape.height) throw new Error(`the landscape box is not portrait: ${JSON.stringify(landscape)}`);
      await phone.frames(10);
      await phone.shot('01c_menu_landscape');
      await phone.viewport(390, 844, 3);
      const portrait = await phone.sharpAt('turned back to portrait', [1170, 2532]);
      if (portrait.width !== 1170 || portrait.height !== 2532) throw new Error(`turned back, the canvas is ${portrait.width}x${portrait.height}`);
      await phone.frames(10);
      const turned = await phone.shot('01d_menu_turned');
      if (!fs.readFileSync(turned).equals(fs.readFileSync(fresh))) throw new Error(`${turned} differs from a fresh load (${fresh})`);
      for (const [w, h, d] of [[412, 915, 2.625], [393, 873, 1.75]]) {
        await phone.viewport(w, h, d);
        const c = await phone.sharpAt(`at ${w}x${h}@${d}`);
        figures[`canvasAt${w}x${h}@${d}`] = `${c.width}x${c.height}`;
        await phone.frames(10);
        const shot = await phone.shot(`01e_menu_${w}x${h}`);
        // The same at a fresh load of that size.
        await phone.reload();
        await phone.scene('MainMenu');
        await phone.sharpAt(`freshly loaded at ${w}x${h}@${d}`);
        await phone.frames(30);
        const again = await phone.shot(`01f_menu_${w}x${h}_fresh`);
        if (!fs.readFileSync(again).equals(fs.readFileSync(shot))) throw new Error(`${shot} differs from a fresh load (${again})`);
      }
      await phone.viewport(VIEWPORT.width, VIEWPORT.height, VIEWPORT.deviceScaleFactor);
      await phone.reload();
      await phone.scene('MainMenu');
      await phone.sharpAt('back at 390x844@3');
    });

    await step('a new match by colour, two names typed on the keyboard', async () => {
      const audio = `(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`;
      figures.audioBeforeTheFirstTap = await phone.eval(audio);
      if (figures.audioBeforeTheFirstTap !== 'suspended')
        throw new Error(`before any tap the sound is "${figures.audioBeforeTheFirstTap}", not suspended: the check below proves nothing`);
      await phone.tap('ConfigMainMenu.OnClickPlay');
      await phone.waitFor('the sound to start with the first tap', async () => (await phone.eval(audio)) === 'running');
      await phone.scene('ChooseGameMode');
      await newMatchByColour(phone, true);
      await phone.frames(20);
      await phone.shot('03_table');
    });

    await step('a payment to the bank', async () => {
      await phone.tap('ManagerGame.OnClickPayBank');
      for (const digit of ['2', '0', '0']) await phone.tap(`ScreenInputValue.OnClick${digit}`);
      await phone.expect('expect ScreenInputValue.textValue "200"');
      await phone.tap('ScreenInputValue.OnClickOk');
      const syncs = await phone.eval('maqPage.syncs');
      await phone.tap('ScreenMachine.OnClickPointRed');
      // The receipt prints: the app's frame times and the page's frame intervals meanwhile.
      await receiptFigures(phone, 'receipt');
      const receipt = figures.receiptFrameIntervalMedianMs, baseline = figures.clearedCanvasFrameMedianMs;
      target('receipt frame interval at most twice the cleared canvas\'s', receipt <= 2 * baseline, `${receipt} ms against ${baseline} ms`);
      await phone.settled('ScreenMachine.OnClickDone');
      await phone.frames(30);
      await phone.shot('04_receipt');
      await phone.tap('ScreenMachine.OnClickDone');
      await phone.expect('expect-balance Red 9800');
      await phone.savesSettled(syncs);
      // The table at rest draws nothing.
      await phone.frames(120);
      const before = await phone.eval('maqPage.framesPresented');
      await new Promise((r) => setTimeout(r, 5000));
      figures.idleTableFramesPresentedIn5s = (await phone.eval('maqPage.framesPresented')) - before;
      if (figures.idleTableFramesPresentedIn5s > 5)
        throw new Error(`the idle table presented ${figures.idleTableFramesPresentedIn5s} frames in 5 s`);
    });

    await step('a reload offers the match with its balances', async () => {
      await phone.reload();
      await phone.scene('MainMenu');
      await phone.tap('ConfigMainMenu.OnClickPlay');
      await phone.expect('expect PopupSavedGameFound.names[0] "Ana"');
      await phone.expect('expect PopupSavedGameFound.balances[0] "$ 9.800"');
      await phone.expect('expect PopupSavedGameFound.names[1] "Beto"');
      await phone.expect('expect PopupSavedGameFound.balances[1] "$ 10.000"');
      await phone.frames(30);
      await phone.shot('05_resume_offer');
      await phone.tap('PopupSavedGameFound.OnClickYes');
      await phone.scene('Game');
      await phone.expect('expect-balance Red 9800');
      await phone.expect('expect-balance Green 10000');
    });

    await step('the back button goes through the history', async () => {
      await phone.tap('ManagerGame.OnClickStart');
      await phone.tap('ManagerGame.OnClickPayBank');
      await phone.tap('ScreenInputValue.OnClick5');
      const before = await phone.eval('history.length');
      await phone.eval('history.back()');
      await phone.gone('ScreenInputValue.OnClick5');
      await phone.scene('Game');
      const state = await phone.eval('[location.pathname, history.state && history.state.maquininha, history.length]');
      if (state[1] !== true) throw new Error(`after the back button the page lost its history entry: ${JSON.stringify(state)}`);
      if (state[2] !== before) throw new Error(`the history grew from ${before} to ${state[2]}`);
    });

    await step('with the CPU four times slower', async () => {
      await phone.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      try {
        await phone.reload();
        figures.throttledFirstFrameMs = await phone.eval('Math.round(maqPage.firstFrame)');
        figures.throttledStartMs = await phone.eval('maqPage.times');
        await phone.scene('MainMenu');
        await phone.tap('ConfigMainMenu.OnClickPlay');
        await phone.tap('PopupSavedGameFound.OnClickYes');
        await phone.scene('Game');
        await phone.tap('ManagerGame.OnClickStart');
        await phone.tap('ManagerGame.OnClickPayBank');
        await phone.tap('ScreenInputValue.OnClick1');
        await phone.tap('ScreenInputValue.OnClickOk');
        await phone.tap('ScreenMachine.OnClickPointRed');
        await receiptFigures(phone, 'throttledReceipt');
        await phone.tap('ScreenMachine.OnClickDone');
        await phone.expect('expect-balance Red 9799');
      } finally {
        await phone.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      }
      target('4x throttled: first frame within 3 s', figures.throttledFirstFrameMs <= 3000, `${figures.throttledFirstFrameMs} ms`);
      target('4x throttled: receipt step p95 within 8 ms', figures.throttledReceiptStepP95Ms <= 8, `${figures.throttledReceiptStepP95Ms} ms`);
    });

    await step('a match finished by its final balance does not come back', async () => {
      // Saves over saves (a payment), then the final balance ends the match and erases it.
      await payBank(phone, ['5']);
      await phone.expect('expect-balance Red 9794');
      await phone.tap('ManagerGame.OnClickFinalBalance');
      await phone.tap('ScreenGameOver.OnClickFinishGame');
      await phone.tap('PopupGameOver.OnClickBackStart');
      await playLeadsToSetUp(phone);
    });

    await step('a match ended by "Encerrar jogo" does not come back', async () => {
      await newMatchByColour(phone);
      await payBank(phone, ['1', '0']);
      await payBank(phone, ['2', '0']);
      await phone.expect('expect-balance Red 9970');
      await phone.tap('ManagerGame.OnClickSettings');
      await phone.tap('PopupSettings.OnClickFinishGame');
      await phone.expect('expect PopupMessageTitle.textTitle "ENCERRAR JOGO?"');
      await phone.tap('PopupMessageTitle.OnClickYes');
      await playLeadsToSetUp(phone);
    });

    await step('the story of a finished match is shared as a PNG', async () => {
      // A page that can share files, stubbed before the app starts: what it is handed is kept.
      const { identifier } = await phone.send('Page.addScriptToEvaluateOnNewDocument', { source: `
        window.maqShared = [];
        Object.defineProperty(Navigator.prototype, 'canShare', { configurable: true, value(data) {
          return !!(data && Array.isArray(data.files) && data.files.length > 0 && data.files.every((f) => f instanceof File));
        } });
        Object.defineProperty(Navigator.prototype, 'share', { configurable: true, async value(data) {
          const files = [];
          for (const f of data.files || []) {
            const bytes = new Uint8Array(await f.arrayBuffer());
            files.push({ name: f.name, type: f.type, size: f.size, head: Array.from(bytes.slice(0, 24)) });
          }
          window.maqShared.push({ title: data.title, text: data.text, files });
        } });` });
      try {
        await phone.reload();
        await playLeadsToSetUp(phone);
        await newMatchByColour(phone);
        await payBank(phone, ['3']);
        await phone.expect('expect-balance Red 9997');
        await phone.tap('ManagerGame.OnClickFinalBalance');
        await phone.tap('ScreenGameOver.OnClickFinishGame');
        await phone.tap('PopupGameOver.OnClickStory');
        await phone.expect('expect PopupMatchStory.chipNames[0] "Beto"');
        await phone.tap('PopupMatchStory.OnClickShare');
        const shared = await phone.waitFor('the picture to be handed to navigator.share',
          () => phone.eval('window.maqShared.length > 0 ? window.maqShared : { ok: false, result: "nothing shared" }'));
        await phone.shot('10_story_shared');
        if (shared.length !== 1) throw new Error(`shared ${shared.length} times: ${JSON.stringify(shared)}`);
        const [{ title, text, files }] = shared;
        if (files.length !== 1) throw new Error(`shared ${files.length} files`);
        const [file] = files;
        const PNG = [137, 80, 78, 71, 13, 10, 26, 10];
        if (file.type !== 'image/png' || !(file.size > 0) || !file.name.endsWith('.png') ||
            PNG.some((b, i) => file.head[i] !== b)) {
          throw new Error(`not a PNG file: ${JSON.stringify(file)}`);
        }
        // The picture is the frame: the PNG's header holds the canvas's size.
        const word = (at) => ((file.head[at] << 24) | (file.head[at + 1] << 16) | (file.head[at + 2] << 8) | file.head[at + 3]) >>> 0;
        const canvas = await phone.canvasPixels();
        if (word(16) !== canvas.width || word(20) !== canvas.height) {
          throw new Error(`a ${word(16)}x${word(20)} picture of a ${canvas.width}x${canvas.height} canvas`);
        }
        if (!title) throw new Error('shared without a title');
        // The players, the winner first.
        if (!/Beto e Ana$/.test(text)) throw new Error(`the shared text does not name the winner first: "${text}"`);
        await phone.tap('PopupMatchStory.OnClickClose');
        await phone.tap('PopupGameOver.OnClickBackStart');
        await phone.scene('MainMenu');
      } finally {
        await phone.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
      }
    });

    await step('a card registers two players by their colours', async () => {
      await phone.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
      await phone.reload();
      await phone.scene('MainMenu');
      await phone.tap('ConfigMainMenu.OnClickPlay');
      await phone.scene('ChooseGameMode');
      await phone.tap('PopupNewMod.OnClickClose').catch(() => {});
      await phone.tap('ConfigChooseGameMode.OnClickConfirm');
      await phone.scene('ChooseCardMode');
      await phone.tap('ConfigChooseCardMode.OnClickWithCard');
      await phone.tap('PopupCardWarning.OnClickOk');
      await phone.scene('RegisterPlayers');
      await phone.tap('ScreenNewPlayer.inputName');
      await phone.type('Ana');
      await phone.enter();
      await phone.tap('ScreenNewPlayer.OnClickNext');
      await phone.expect('expect ScreenNewPlayer.textMessageStep1 "Encoste o seu cartão no espaço abaixo"');
      await phone.frames(60);
      // A red card: level, in the right half.
      await phone.card([450, 300], [650, 300], 'expect ScreenNewPlayer.textPlayerName "Ana"');
      await phone.expect('locate ScreenNewPlayer.OnClickRegisterAnother');
      await phone.frames(30);
      await phone.shot('06_card_red');
      await phone.tap('ScreenNewPlayer.OnClickRegisterAnother');
      await phone.tap('ScreenNewPlayer.inputName');
      await phone.type('Beto');
      await phone.enter();
      await phone.tap('ScreenNewPlayer.OnClickNext');
      await phone.expect('expect ScreenNewPlayer.textMessageStep1 "Encoste o seu cartão no espaço abaixo"');
      await phone.frames(60);
      // A purple card: upright, in the right half.
      await phone.card([520, 200], [520, 400], 'expect ScreenNewPlayer.textPlayerName "Beto"');
      await phone.tap('ScreenNewPlayer.OnClickStartMatch');
      await phone.scene('ChangeValue');
      await phone.expect('expect-balance Red 10000');
      await phone.expect('expect-balance Purple 10000');
      const blue = await phone.probe('expect-balance Blue 10000');
      if (blue.ok || !blue.result.includes('no player')) throw new Error(`a blue player exists: ${blue.result}`);
      await phone.tap('ConfigChangeValue.OnClickContinue');
      await phone.scene('Game');
    });

    await step('a damaged saved file in IndexedDB is told', async () => {
      const syncs = await phone.eval('maqPage.syncs');
      await phone.savesSettled(syncs - 1);
      // Away from the app (a page of the same site that is not it), so that nothing writes the file back.
      await phone.send('Page.navigate', { url: new URL('no-app-here', url).href });
      await phone.waitFor('the page away from the app', () => phone.eval(`!window.maqPage && document.readyState === 'complete'`));
      const damaged = await phone.eval(`new Promise((done, fail) => {
        const open = indexedDB.open('/data');
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction('FILE_DATA', 'readwrite');
          const files = tx.objectStore('FILE_DATA');
          const key = '/data/savedGameData.bkk';
          const read = files.get(key);
          read.onsuccess = () => {
            if (!read.result) { fail(new Error('no saved match in IndexedDB')); return; }
            const entry = read.result;
            entry.contents = new Uint8Array(entry.contents.length).map((_, i) => (i * 37 + 11) & 255);
            entry.timestamp = new Date();
            files.put(entry, key);
          };
          tx.oncomplete = () => { db.close(); done(true); };
          tx.onerror = () => fail(tx.error);
        };
      })`);
      if (!damaged) throw new Error('could not damage the saved file');
      await phone.open(url);
      await phone.scene('MainMenu');
      await phone.tap('ConfigMainMenu.OnClickPlay');
      await phone.expect('locate PopupSavedGameFound.panelDamaged');
      await phone.frames(30);
      await phone.shot('07_damaged');
      await phone.waitFor('the damaged file moved aside', () => phone.eval(
        `FS.readdir('/data').some((n) => n.startsWith('savedGameData.bkk.')) && !FS.readdir('/data').includes('savedGameData.bkk')`));
    });

    await step('offline, the app still starts', async () => {
      await phone.waitFor('the service worker to control the page', () => phone.eval('!!navigator.serviceWorker.controller'), LONG);
      const { installabilityErrors } = await phone.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
      const manifest = await phone.send('Page.getAppManifest');
      if (manifest.errors.length) throw new Error(`the manifest has errors: ${JSON.stringify(manifest.errors)}`);
      await phone.send('Network.enable');
      await phone.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await phone.reload();
      await phone.scene('MainMenu');
      await phone.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    });

    await step('the quit question leaves the page instead of freezing it', async () => {
      // A tap where the menu has nothing (the page takes its history entry from a tap), then the back button.
      await phone.expect('locate ConfigMainMenu.OnClickPlay');
      await phone.touch([await phone.pagePoint(0.5, 0.97)]);
      await phone.eval('history.back()');
      await phone.expect('expect PopupMessageTitle.textDescription "Deseja sair?"');
      await phone.tap('PopupMessageTitle.OnClickYes');
      await phone.waitFor('the page to leave through the history or say it closed', () => phone.eval(
        `!window.maqPage || (maqPage.leaving && !document.getElementById('status').hidden)`));
    });
  } catch (error) {
    if (phone) await phone.shot('failure').catch(() => {});
    console.error(`FAILED: ${error.message}`);
    console.error(`figures so far: ${JSON.stringify(figures)}`);
    await browser.close();
    process.exit(1);
  }
  await browser.close();
  fs.writeFileSync(path.join(shotsDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`figures: ${JSON.stringify(figures)}`);
  console.log(`shots in ${shotsDir}`);
}

run();
