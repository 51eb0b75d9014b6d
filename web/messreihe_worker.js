// The page's measured series, away from the page: every run in a fresh
// instance of the series' WebAssembly (netzlabor_messreihe.js), since the
// program's modules keep global state, as the native series forks a process
// per run. The canvas's program goes on meanwhile.
//   in:  { args: ['--messreihe', '7', ...] }
//   out: { fertig, alle } per run, then { csv, svg }, or { fehler }
'use strict';

importScripts('netzlabor_messreihe.js');

let kompiliert = null;  // the WebAssembly, compiled once

async function Instanz() {
  if (!kompiliert) kompiliert = await WebAssembly.compileStreaming(fetch('netzlabor_messreihe.wasm'));
  return NetzlaborMessreihe({
    instantiateWasm(imports, fertig) {
      WebAssembly.instantiate(kompiliert, imports).then((i) => fertig(i));
      return {};
    },
    print() {},
    printErr() {},
  });
}

onmessage = async (e) => {
  try {
    const args = e.data.args.join('\n');
    const zaehler = await Instanz();
    const alle = zaehler.ccall('nl_messreihe_laeufe', 'number', ['string'], [args]);
    if (alle < 0) {
      postMessage({ fehler: zaehler.ccall('nl_messreihe_fehler', 'string', [], []) });
      return;
    }
    postMessage({ fertig: 0, alle });
    const zeilen = [];
    for (let nr = 1; nr <= alle; ++nr) {
      const m = await Instanz();
      zeilen.push(m.ccall('nl_messreihe_lauf', 'string', ['string', 'number'], [args, nr]));
      postMessage({ fertig: nr, alle });
    }
    const text = zeilen.join('\n');
    const csv = zaehler.ccall('nl_messreihe_csv', 'string', ['string', 'string'], [args, text]);
    const svg = zaehler.ccall('nl_messreihe_svg', 'string', ['string', 'string'], [args, text]);
    postMessage({ csv, svg });
  } catch (x) {
    postMessage({ fehler: String(x) });
  }
};
