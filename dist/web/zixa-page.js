// The page around the game: its command line from the address, its files, the canvas, the
// keys, the sound, the full screen, the player's files kept in the browser, and the end.
// window.zixa is what tests of the page read: frames, exitCode, readFile(name), audio.
'use strict';
(function () {
  // The game's files as an installed game has them: the program in bin/, its data and shipped
  // settings in share/zixa/; the player's own files under HOME, kept in IndexedDB; the run's
  // own files (traces, captures, scripts) in its working folder.
  const PROGRAM = '/zixa/bin/zixa';
  const RUN_FOLDER = '/zixa/run';
  const PLAYER_FOLDER = '/home/web_user';
  const SCREEN_W = 320, SCREEN_H = 240;
  const AUDIO_LEAD_SECONDS = 0.12;  // how far the mixed sound runs ahead of what is heard
  const MIX_FRAMES = 1024;          // frames the game mixes at a time

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const keysLine = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const errors = [];

  // The command line: ?args=--headless+--autoplay (words joined by +).
  const query = new URLSearchParams(location.search);
  const args = (query.get('args') || '').split(' ').filter((w) => w.length > 0);
  const headless = args.includes('--headless');
  const scriptIndex = args.indexOf('--script');
  const scriptFile = scriptIndex >= 0 ? args[scriptIndex + 1] : null;

  function showNotice(text, detail) {
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice-detail').textContent = detail || '';
    notice.hidden = false;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // ---- The picture: the largest whole-number scale that fits, centred ----
  function fit() {
    const room = document.fullscreenElement ? 0 : keysLine.offsetHeight + 8;
    const n = Math.max(1, Math.floor(Math.min(innerWidth / SCREEN_W, (innerHeight - room) / SCREEN_H)));
    canvas.style.width = SCREEN_W * n + 'px';
    canvas.style.height = SCREEN_H * n + 'px';
    zixa.scale = n;
  }
  addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // ---- Full screen: what the game asks for, taken when the browser lets it ----
  // A page may take the full screen only on a key or a click: what the game asked for before
  // the first one waits for it.
  let fullScreenWanted = false, fullScreenWaits = false;
  function applyFullScreen() {
    fullScreenWaits = false;
    if (fullScreenWanted && !document.fullscreenElement) {
      document.documentElement.requestFullscreen().catch(() => { fullScreenWaits = true; });
    } else if (!fullScreenWanted && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }
  // Left by the browser (Esc): the page follows, and waits for no key to take it again.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) fullScreenWanted = false;
  });
  // A double click on the picture is Alt+Enter.
  canvas.addEventListener('dblclick', () => {
    if (!inputStarted || zixa.exitCode !== null) return;
    pressKey('ALT', true); pressKey('ENTER', true);
    setTimeout(() => { pressKey('ENTER', false); pressKey('ALT', false); }, 50);
  });

  // ---- Sound: the game's own mix, pulled ahead of the audio clock ----
  let audio = null, audioNode = null, analyser = null, queued = null;
  let produced = 0, startedAt = 0;
  const WORKLET = `
    class ZixaMix extends AudioWorkletProcessor {
      constructor() { super(); this.chunks = []; this.at = 0;
        this.port.onmessage = (e) => this.chunks.push(e.data); }
      process(inputs, outputs) {
        const [l, r] = outputs[0];
        for (let i = 0; i < l.length; i++) {
          while (this.chunks.length && this.at >= this.chunks[0].length) { this.chunks.shift(); this.at = 0; }
          if (!this.chunks.length) { l[i] = r[i] = 0; continue; }
          const c = this.chunks[0]; l[i] = c[this.at]; r[i] = c[this.at + 1]; this.at += 2;
        }
        return true;
      }
    }
    registerProcessor('zixa-mix', ZixaMix);`;
  function makeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || headless) return;
    audio = new Context({sampleRate: 44100});
    analyser = audio.createAnalyser();
    analyser.fftSize = 2048;
    analyser.connect(audio.destination);
    zixa.audio = audio;
    zixa.analyser = analyser;
  }
  async function startAudioOutput() {
    if (audio.audioWorklet) {
      try {
        const url = URL.createObjectURL(new Blob([WORKLET], {type: 'application/javascript'}));
        await audio.audioWorklet.addModule(url);
        audioNode = new AudioWorkletNode(audio, 'zixa-mix', {outputChannelCount: [2]});
        audioNode.connect(analyser);
        zixa.audioOutput = 'AudioWorklet';
        return;
      } catch (e) { /* the older way below */ }
    }
    // Without AudioWorklet (a page served over plain http): a ScriptProcessor.
    queued = [];
    let at = 0;
    audioNode = audio.createScriptProcessor(2048, 0, 2);
    audioNode.onaudioprocess = (e) => {
      const l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
      for (let i = 0; i < l.length; i++) {
        while (queued.length && at >= queued[0].length) { queued.shift(); at = 0; }
        if (!queued.length) { l[i] = r[i] = 0; continue; }
        l[i] = queued[0][at]; r[i] = queued[0][at + 1]; at += 2;
      }
    };
    audioNode.connect(analyser);
    zixa.audioOutput = 'ScriptProcessor';
  }
  function wakeAudio() {
    if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  }

  // ---- Keys: taken while the page has the focus, the browser's own use of them kept off ----
  // The game's key names (the library's KEY_ names) of the keyboard's keys.
  const KEY_NAMES = {
    ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', ArrowUp: 'UP', ArrowDown: 'DOWN', Enter: 'ENTER',
    NumpadEnter: 'ENTER_PAD', Space: 'SPACE', Escape: 'ESC', ControlLeft: 'LCONTROL', ControlRight: 'RCONTROL',
    AltLeft: 'ALT', AltRight: 'ALTGR', ShiftLeft: 'LSHIFT', ShiftRight: 'RSHIFT', Tab: 'TAB',
    Backspace: 'BACKSPACE', Minus: 'MINUS', Equal: 'EQUALS', BracketLeft: 'OPENBRACE', BracketRight: 'CLOSEBRACE',
    Semicolon: 'COLON', Quote: 'QUOTE', Backslash: 'BACKSLASH', Comma: 'COMMA', Period: 'STOP', Slash: 'SLASH',
    Backquote: 'TILDE', Insert: 'INSERT', Delete: 'DEL', Home: 'HOME', End: 'END', PageUp: 'PGUP', PageDown: 'PGDN',
  };
  function keyName(code) {
    if (KEY_NAMES[code]) return KEY_NAMES[code];
    let m = /^Key([A-Z])$/.exec(code) || /^Digit([0-9])$/.exec(code);
    if (m) return m[1];
    m = /^Numpad([0-9])$/.exec(code);
    return m ? m[1] + '_PAD' : null;
  }
  const keyCodes = {};
  const held = new Set();
  let inputStarted = false;
  // The library's numbers of the keys, asked for once while the game starts its keyboard (a
  // call into the game while it sleeps between frames could not return a value at once).
  function learnKeyCodes() {
    const names = new Set(Object.values(KEY_NAMES));
    for (let c = 65; c <= 90; c++) names.add(String.fromCharCode(c));
    for (let d = 0; d <= 9; d++) { names.add(String(d)); names.add(d + '_PAD'); }
    for (const name of names) keyCodes[name] = Module.ccall('zixa_key_code', 'number', ['string'], [name]);
  }
  function pressKey(name, down) {
    const k = keyCodes[name];
    if (!k) return false;
    if (down) held.add(k); else held.delete(k);
    Module._zixa_key(k, down ? 1 : 0);
    return true;
  }
  function onKey(e, down) {
    if (!inputStarted || zixa.exitCode !== null) return;
    const name = keyName(e.code);
    if (!name) return;
    if (down) { wakeAudio(); if (fullScreenWaits) applyFullScreen(); }
    if (e.repeat) { e.preventDefault(); return; }
    if (pressKey(name, down)) e.preventDefault();
  }
  function releaseHeld() {
    for (const k of held) Module._zixa_key(k, 0);
    held.clear();
  }
  function focusChanged() {
    if (!inputStarted || zixa.exitCode !== null) return;
    const here = document.visibilityState === 'visible' && document.hasFocus();
    if (!here) releaseHeld();
    Module._zixa_focus(here ? 1 : 0);
  }

  // ---- The player's files: IndexedDB. The game flushes what it keeps (fsync), and the page's
  // file system stores the player's folder in the browser right then. ----

  // ---- What tests read ----
  const zixa = window.zixa = {
    frames: 0, exitCode: null, audio: null, analyser: null, scale: 1, errors,
    firstFrameAt: null,
    readFile(name) {
      try { return FS.readFile(name.startsWith('/') ? name : RUN_FOLDER + '/' + name); } catch (e) { return null; }
    },
  };

  // ---- The sound archive: fetched after the first frame, waited for where the game needs it ----
  const SOUND_FILES = ['snd.dat', 'snd.dat.manifest'];
  const SOUND_ARCHIVE = RUN_FOLDER + '/data/snd.dat';
  let soundState = 'waiting';   // then 'fetching', 'here' or 'failed'
  function fetchSound() {
    soundState = 'fetching';
    const s = document.createElement('script');
    s.src = 'zixa-sound.js';
    s.onerror = () => { soundState = 'failed'; errors.push('zixa-sound.js could not be fetched'); };
    document.body.appendChild(s);
  }
  function soundArriving(path) {
    if (soundState === 'here' || soundState === 'failed') return false;
    if (FS && FS.analyzePath(SOUND_ARCHIVE).exists) { soundState = 'here'; return false; }
    return path === null || SOUND_FILES.includes(path.split('/').pop());
  }

  const page = {
    arriving: soundArriving,
    show(pixels, w, h) {
      context.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
    },
    wantFullScreen(on) { fullScreenWanted = on; applyFullScreen(); },
    audioRate() { return audio ? audio.sampleRate : 0; },
    audioWanted() {
      if (!audio) return 0;
      if (!audioNode) { if (!page.audioStarting) { page.audioStarting = true; startAudioOutput(); } return 0; }
      const played = audio.state === 'running' ? (audio.currentTime - startedAt) * audio.sampleRate : produced;
      if (produced < played) produced = played;   // the sound ran dry meanwhile
      const lead = AUDIO_LEAD_SECONDS * audio.sampleRate - (produced - played);
      return lead > 0 ? Math.ceil(lead / MIX_FRAMES) : 0;
    },
    audioPush(samples, frames) {
      const f = new Float32Array(frames * 2);
      for (let i = 0; i < f.length; i++) f[i] = samples[i] / 32768;
      if (queued) queued.push(f); else audioNode.port.postMessage(f, [f.buffer]);
      produced += frames;
    },
    startInput() {
      learnKeyCodes();
      inputStarted = true;
      canvas.focus();
      addEventListener('keydown', (e) => onKey(e, true));
      addEventListener('keyup', (e) => onKey(e, false));
      addEventListener('blur', focusChanged);
      addEventListener('focus', focusChanged);
      document.addEventListener('visibilitychange', focusChanged);
      addEventListener('pointerdown', () => { wakeAudio(); if (fullScreenWaits) applyFullScreen(); });
    },
    message(text) { errors.push(text); },
  };
  Object.defineProperty(page, 'frames', {
    set(n) {
      zixa.frames = n;
      if (n === 1 && zixa.firstFrameAt === null) zixa.firstFrameAt = performance.now();
      if (soundState === 'waiting') fetchSound();
    },
  });

  let FS = null;
  const stderrLines = [];
  window.Module = {
    arguments: args,
    thisProgram: PROGRAM,
    zixaPage: page,
    print: (line) => console.log(line),
    printErr: (line) => { stderrLines.push(line); console.warn(line); },
    preRun: [() => {
      FS = Module.FS;
      FS.mkdirTree(RUN_FOLDER);
      FS.chdir(RUN_FOLDER);
      FS.mkdirTree(PLAYER_FOLDER);
      FS.mount(FS.filesystems.IDBFS, {}, PLAYER_FOLDER);
      Module.addRunDependency('player-files');
      FS.syncfs(true, (err) => {
        if (err) errors.push('reading the player\'s files: ' + err);
        Module.removeRunDependency('player-files');
      });
      if (scriptFile) {
        Module.addRunDependency('script');
        fetch(scriptFile).then((r) => {
          if (!r.ok) throw new Error(scriptFile + ': ' + r.status + ' ' + r.statusText);
          return r.arrayBuffer();
        }).then((b) => {
          FS.writeFile(scriptFile.startsWith('/') ? scriptFile : RUN_FOLDER + '/' + scriptFile, new Uint8Array(b));
        }).catch((e) => errors.push('fetching the script: ' + e.message))
          .finally(() => Module.removeRunDependency('script'));
      }
    }],
    // main runs as an asynchronous call: it sleeps between frames, and its end (the exit of
    // the program, thrown as ExitStatus) comes back here rather than into the page's scope.
    onRuntimeInitialized() {
      const words = [PROGRAM, ...args];
      const argv = Module._malloc((words.length + 1) * 4);
      words.forEach((w, i) => { Module.HEAP32[(argv >> 2) + i] = Module.allocateUTF8(w); });
      Module.HEAP32[(argv >> 2) + words.length] = 0;
      Module.ccall('main', 'number', ['number', 'number'], [words.length, argv], {async: true})
        .then((code) => { if (zixa.exitCode === null) Module.onExit(code); })
        .catch((e) => {
          if (e && e.name === 'ExitStatus') { if (zixa.exitCode === null) Module.onExit(e.status); return; }
          Module.onAbort(e);
        });
    },
    onExit(code) {
      zixa.exitCode = code;
      releaseHeld();
      if (audio) audio.suspend().catch(() => {});
      if (code === 0) showNotice('The game has ended.');
      else showNotice('The game stopped (exit code ' + code + ').', stderrLines.slice(-8).join('\n'));
    },
    onAbort(what) {
      errors.push('abort: ' + what);
      if (zixa.exitCode === null) zixa.exitCode = -1;
      showNotice('The game could not go on.', stderrLines.slice(-8).concat([String(what)]).join('\n'));
    },
  };
  addEventListener('error', (e) => {
    errors.push(String(e.message));
    if (soundState === 'fetching' && /zixa-sound/.test(String(e.message) + e.filename)) soundState = 'failed';
    showNotice('The game could not start.', String(e.message));
  });
  fit();
  makeAudio();
})();
