// The page: reads the inputs, asks the core and draws what it answers.
// Every figure, mark, name, rule and message comes from the core; the page
// only draws it. The core runs in a Web Worker (web/worker.js), so the page
// never freezes; the page's own instance of it answers the key rules, which
// must decide before a key lands.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const STORE = 'pelminar.ini.bytes'; // the settings file's bytes, base64
  const OLD_STORE = 'pelminar.ini'; // earlier pages kept the file as text
  const BUSY_AFTER_MS = 150; // quicker answers show no progress
  const STORE_LIMIT = 5 * 1024 * 1024; // characters: browsers keep about 5 M per site
  let rules = null; // the page's own instance of the core: key rules only
  let wasm = null; // the compiled core, handed to every worker
  // The worker's script as this page loaded it: a worker started later
  // never runs a newer build's script against this page's wasm.
  let workerUrl = null;
  let worker = null;
  let settingsBytes = new Uint8Array(0); // what the worker holds: it restarts from them
  let jobSeq = 0; // the job shown or asked last: older answers are stale
  let answered = false; // a result stands: a change of a job input empties it
  let picture = null; // the picture shown: {grid, best, caption, order, block}
  let downloadUrl = null;

  // ---- the core -------------------------------------------------------------

  // The key rules, at once, from the page's own instance.
  function ruleJson(command, input) {
    return JSON.parse(decoder.decode(pelCallBytes(rules, command, input || '')));
  }

  // How many calls the workers have not answered yet, for the page's tests.
  function countBusy(change) {
    const html = document.documentElement;
    html.dataset.busy = String(Number(html.dataset.busy || 0) + change);
  }

  // A worker with the core; call() answers in the order asked.
  function startWorker(onProgress) {
    const w = new Worker(workerUrl);
    const pending = new Map();
    let next = 0;
    let ended = false;
    w.onmessage = (event) => {
      const m = event.data;
      if (m.progress !== undefined) {
        if (onProgress) onProgress(m.progress);
        return;
      }
      const p = pending.get(m.id);
      pending.delete(m.id);
      countBusy(-1);
      p.resolve(p.whole ? m : m.output);
    };
    w.postMessage({ module: wasm });
    return {
      // options.base64 (a length limit): the answer comes whole, {output,
      // base64}, the base64 null beyond the limit. options.handOver: the
      // input's bytes go to the worker rather than a copy (large files).
      call(command, input, options) {
        if (ended) return new Promise(() => {}); // a cancelled worker answers nothing
        const id = ++next;
        const o = options || {};
        const bytes = typeof input === 'string' ? encoder.encode(input) : input || new Uint8Array(0);
        countBusy(1);
        return new Promise((resolve) => {
          pending.set(id, { command: command, resolve: resolve, whole: !!o.base64 });
          w.postMessage({ id: id, command: command, input: bytes, base64: o.base64 || 0 },
            o.handOver ? [bytes.buffer] : []);
        });
      },
      // Only jobs in flight: a restart loses nothing the page keeps.
      onlyJobs() {
        for (const p of pending.values()) if (p.command !== 'calculate' && p.command !== 'pick') return false;
        return true;
      },
      busy() {
        return pending.size > 0;
      },
      terminate() {
        ended = true;
        w.terminate();
        countBusy(-pending.size);
        pending.clear();
      },
    };
  }

  // A new worker holding the kept settings; the old one's work is dropped.
  function restartWorker() {
    if (worker) worker.terminate();
    worker = startWorker(null);
    return worker.call('load', settingsBytes);
  }

  function callBytes(command, input) {
    return worker.call(command, input || '');
  }

  function call(command, input) {
    return callBytes(command, input).then((bytes) => decoder.decode(bytes));
  }

  function callJson(command, input) {
    return call(command, input).then(JSON.parse);
  }

  // "Working" with a cancel button once work takes longer than a glance.
  function busyBox(id, text) {
    const box = $(id);
    const timer = setTimeout(() => (box.hidden = false), BUSY_AFTER_MS);
    box.querySelector('.busy-text').textContent = text;
    return {
      text(t) {
        box.querySelector('.busy-text').textContent = t;
      },
      done() {
        clearTimeout(timer);
        box.hidden = true;
      },
    };
  }

  // "key=value" lines; a value never holds a line break.
  function args(values) {
    return Object.keys(values)
      .map((k) => k + '=' + String(values[k]).replace(/[\r\n]/g, ''))
      .join('\n');
  }

  function joinBytes(a, b) {
    const out = new Uint8Array(a.length + b.length);
    out.set(a, 0);
    out.set(b, a.length);
    return out;
  }

  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // ---- job and answer ---------------------------------------------------------

  function jobArgs() {
    const series = [1, 2, 3, 4].filter((n) => $('series-' + n).checked).join(',');
    return {
      width: $('width').value,
      height: $('height').value,
      quantity: $('quantity').value,
      trim: $('trim-one').checked ? 'one' : 'two',
      series: series,
      grain: $('grain').value,
      front: $('colours-front').value,
      back: $('colours-back').value,
      spotFront: $('spot-front').value,
      spotBack: $('spot-back').value,
      twoSided: $('two-sided').value,
      date: dateText(),
      best: 1,
    };
  }

  // Today, as the 見積書 dates it.
  function dateText() {
    const now = new Date();
    return now.getFullYear() + '年' + (now.getMonth() + 1) + '月' + now.getDate() + '日';
  }

  function setMessage(message) {
    const box = $('message');
    box.textContent = '';
    box.className = message ? message.kind : '';
    for (const line of message ? message.lines : []) {
      const p = document.createElement('p');
      p.textContent = line;
      box.appendChild(p);
    }
  }

  function showResult(result) {
    $('result-sheet').textContent = result ? result.sheet : '';
    $('result-cut').textContent = result ? result.cut : '';
    $('result-number-up').textContent = result ? result.numberUp : '';
    $('result-passes').textContent = result ? result.passes : '';
  }

  // The core's answer to a job or a picked block, drawn as it stands.
  function showAnswer(answer) {
    answered = answer.table !== null;
    setMessage(answer.message);
    showResult(answer.result);
    drawTable(answer.table, answer.pressed);
    $('order-note').textContent = answer.table ? answer.table.orderNote : '';
    showPicture(answer.picture || null);
    showQuote(answer.quote || null);
  }

  // As the main window does on any change of a job input: the result, the
  // table, the picture and the order line go, and a job still being
  // calculated will not be shown.
  function emptyAnswer() {
    ++jobSeq;
    if (jobBusy) jobBusy.done();
    jobBusy = null;
    if (!answered) return;
    showAnswer({ message: null, result: null, table: null, picture: null });
  }

  let jobBusy = null;

  // Asks the worker for a job's answer and shows it unless a later job or
  // change came first. A job asked while one is still searched replaces it.
  // fromAddress: the job came from the address (a link or the back
  // button), which then stays as it is rather than gaining a step.
  function askJob(command, values, then, fromAddress) {
    const seq = ++jobSeq;
    if (worker.busy() && worker.onlyJobs()) restartWorker();
    if (jobBusy) jobBusy.done();
    const busy = (jobBusy = busyBox('job-busy', '計算中…'));
    callJson(command, args(values)).then((answer) => {
      if (seq !== jobSeq) return;
      busy.done();
      jobBusy = null;
      if (answer) showAnswer(answer);
      if (answer && answer.link) {
        links = answer.link;
        keepInAddress(fromAddress);
      }
      if (then) then(answer);
    });
  }

  function calculate() {
    askJob('calculate', jobArgs(), (answer) => {
      if (answer.table) storeJob();
    });
  }

  function pick(block) {
    askJob('pick', { block: block });
  }

  // ---- the job in the address -------------------------------------------------------

  let links = null; // the shown job's address for either picture, from the core

  // Each job calculated or block picked is a step of the browser's history.
  function keepInAddress(replace) {
    if (!links || !answered) return;
    const query = '?' + ($('layout-best').checked ? links.best : links.grid);
    if (location.search === query) return;
    if (replace) history.replaceState(null, '', query);
    else history.pushState(null, '', query);
  }

  // A job from a link or the back button: the fields it fills, the
  // answer it asks for, and the parts of it the core dropped, named.
  function openLink(query) {
    emptyAnswer();
    links = null;
    if (query.length <= 1) {
      setMessage(null);
      return;
    }
    const link = ruleJson('read-link', query);
    for (const id of ['width', 'height', 'quantity'])
      if (link[id]) $(id).value = $(id).dataset.kept = link[id];
    if (link.trim) {
      $('trim-one').checked = link.trim === 'one';
      $('trim-two').checked = link.trim === 'two';
    }
    if (link.series) link.series.forEach((t, i) => {
      const box = $('series-' + (i + 1));
      box.checked = t && !box.disabled;
    });
    if (link.grain) $('grain').value = link.grain;
    $('layout-best').checked = link.best;
    $('layout-grid').checked = !link.best;
    const dropped = () => {
      if (!link.message) return;
      const box = $('message');
      const shown = box.className === 'error' ? Array.from(box.children, (p) => p.textContent) : [];
      setMessage({ kind: shown.length ? 'error' : 'warning', lines: shown.concat(link.message.lines) });
    };
    if (!link.complete) {
      dropped();
      return;
    }
    askJob('calculate', jobArgs(), (answer) => {
      if (answer.table && link.block) askJob('pick', { block: link.block }, dropped, true);
      else dropped();
    }, true);
  }

  function cancelJob() {
    restartWorker();
    emptyAnswer();
    if (!answered) showAnswer({ message: null, result: null, table: null, picture: null });
  }

  // The job fields take what the core's parser of job texts takes, typed,
  // pasted, dropped or composed: a refused edit is undone with its message.
  function jobFieldEdited(event) {
    if (event.isComposing) return;
    const input = event.target;
    const answer = ruleJson('job-field', input.value);
    if (answer.error) {
      input.value = input.dataset.kept || '';
      setMessage({ kind: 'error', lines: [answer.error] });
    } else if (answer.text !== input.value) {
      input.value = answer.text;
    }
    input.dataset.kept = input.value;
  }

  // ---- the 4 x 4 table ----------------------------------------------------------

  function span(cls, text, title) {
    const s = document.createElement('span');
    s.className = cls;
    s.textContent = text;
    if (title) s.title = title;
    return s;
  }

  function drawTable(table, pressed) {
    const box = $('table');
    box.textContent = '';
    if (!table) return;
    for (let series = 1; series <= 4; ++series) {
      const band = document.createElement('div');
      band.className = 'band';
      band.appendChild(span('band-name', table.series[series - 1]));
      for (let cut = 1; cut <= 4; ++cut) {
        const b = table.blocks[(series - 1) * 4 + cut - 1];
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'block';
        button.dataset.block = String(b.block);
        button.dataset.countA = b.rows[0].count;
        button.dataset.countB = b.rows[1].count;
        button.dataset.numberUp = b.numberUp;
        button.setAttribute('aria-pressed', String(b.block === pressed));
        button.setAttribute('aria-label', b.label);
        if (b.empty) button.classList.add('empty');

        const top = span('block-head', '');
        top.appendChild(span('cut', b.cut));
        top.appendChild(span('usable', b.usable));
        button.appendChild(top);

        b.rows.forEach((r, i) => {
          const row = span('count-row', '');
          row.dataset.row = i ? 'H' : 'W';
          row.appendChild(span('size', r.size));
          row.appendChild(span('fit', r.fit));
          row.appendChild(span('arrow', '⇒'));
          const c = span('count', r.count);
          if (r.across) {
            c.classList.add('crossed');
            c.appendChild(span('grain-mark', table.acrossMark, table.acrossHint));
          }
          row.appendChild(c);
          button.appendChild(row);
        });

        button.appendChild(span('block-total', b.total ? b.total.text : '', b.total && b.total.why));
        const foot = span('block-marks', '');
        foot.appendChild(span('unit', b.unit));
        for (const m of b.marks) foot.appendChild(span('mark ' + m.kind, m.text, m.hint));
        button.appendChild(foot);

        button.addEventListener('click', () => pick(b.block));
        band.appendChild(button);
      }
      box.appendChild(band);
    }
  }

  // ---- the layout picture -----------------------------------------------------------

  function showPicture(p) {
    picture = p;
    drawPicture();
    offerAnswer();
  }

  // The whole answer as pelminar-calc --json --best --quote writes it for
  // this job: the core's own bytes, fetched once per answer shown.
  let answerUrl = null;
  function offerAnswer() {
    const link = $('answer-download');
    if (answerUrl) URL.revokeObjectURL(answerUrl);
    answerUrl = null;
    link.hidden = true;
    if (!picture || picture.error) return;
    const shown = picture;
    callBytes('answer-file', '').then((json) => {
      if (picture !== shown || !json.length) return;
      answerUrl = URL.createObjectURL(new Blob([json], { type: 'application/json' }));
      link.href = answerUrl;
      link.download = 'answer-' + shown.block + '.json';
      link.hidden = false;
    });
  }

  function drawPicture() {
    const box = $('layout');
    const link = $('layout-download');
    const figures = $('layout-figures');
    box.textContent = '';
    figures.textContent = '';
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    link.hidden = true;
    clearImposed();
    $('impose-bar').hidden = !picture || !!picture.error;
    $('layout-caption').textContent = picture && picture.caption ? picture.caption : '';
    $('order').textContent = picture && picture.order ? picture.order : '';
    if (!picture) return;
    if (picture.error) {
      figures.appendChild(document.createElement('li')).textContent = picture.error;
      return;
    }
    const best = $('layout-best').checked && picture.best;
    const drawing = best ? picture.best : picture.grid;
    box.innerHTML = drawing.svg.replace(/^<\?xml[^>]*>\s*/, '');
    for (const line of drawing.figures) figures.appendChild(document.createElement('li')).textContent = line;
    // The saved file holds the figure lines too: the core writes it apart.
    const shown = picture;
    const view = $('layout-best').checked;
    callBytes('picture-file', args({ block: picture.block, best: best ? 1 : 0 })).then((svg) => {
      if (picture !== shown || $('layout-best').checked !== view || !svg.length) return;
      if (downloadUrl) URL.revokeObjectURL(downloadUrl);
      downloadUrl = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      link.href = downloadUrl;
      link.download = 'layout-' + picture.block + (best ? '-best' : '') + '.svg';
      link.hidden = false;
    });
  }

  // ---- the quote -------------------------------------------------------------------

  let quote = null; // the picked block's quote: {block, grid, best}

  function row(table, cells, cls) {
    const tr = table.insertRow();
    if (cls) tr.className = cls;
    cells.forEach((text) => (tr.insertCell().textContent = text));
    return tr;
  }

  // One layout's breakdown as the core wrote it, with its figures kept on
  // the column for a look (and the page's tests).
  function drawQuoteColumn(box, q) {
    const table = box.querySelector('table');
    table.textContent = '';
    box.hidden = !q;
    box.removeAttribute('data-quote');
    if (!q) return;
    const d = q.document;
    if (!q.priced) {
      row(table, [d.note], 'note');
      return;
    }
    box.dataset.quote = JSON.stringify(q, ['plates', 'press', 'paper', 'cutting', 'other', 'subtotal', 'tax', 'total',
      'spoilageSheets', 'perPiece', 'machine']);
    for (const line of d.lines) row(table, [line, '']);
    for (const r of d.rows) row(table, r);
    row(table, d.subtotal, 'sum');
    row(table, d.tax);
    row(table, d.total, 'sum total');
    row(table, [d.perPiece, '']);
  }

  // The 見積書, as the core composed it, for the layout shown.
  function drawQuoteSheet() {
    const sheet = $('quote-sheet');
    sheet.textContent = '';
    if (!quote) return;
    const q = $('layout-best').checked && quote.best ? quote.best : quote.grid;
    const d = q.document;
    sheet.appendChild(document.createElement('h1')).textContent = d.title;
    const head = sheet.appendChild(document.createElement('dl'));
    for (const [label, value] of d.header) {
      head.appendChild(document.createElement('dt')).textContent = label;
      head.appendChild(document.createElement('dd')).textContent = value;
    }
    for (const line of d.lines) sheet.appendChild(document.createElement('p')).textContent = line;
    if (d.note) sheet.appendChild(document.createElement('p')).textContent = d.note;
    if (q.priced) {
      const total = sheet.appendChild(document.createElement('p'));
      total.className = 'total';
      total.textContent = d.total.join(' ');
      const table = sheet.appendChild(document.createElement('table'));
      for (const r of d.rows.concat([d.subtotal, d.tax, d.total])) row(table, r).cells[1].className = 'yen';
      sheet.appendChild(document.createElement('p')).textContent = d.perPiece;
      sheet.appendChild(document.createElement('p')).textContent = d.rounding;
    }
    if (d.breaks.length) {
      const table = sheet.appendChild(document.createElement('table'));
      const tr = table.createTHead().insertRow();
      for (const h of d.breaksHeading) tr.appendChild(document.createElement('th')).textContent = h;
      const body = table.createTBody();
      for (const r of d.breaks) row(body, r);
    }
  }

  function showQuote(q) {
    quote = q;
    $('quote-panel').hidden = !q;
    drawQuoteColumn($('quote-grid'), q && q.grid);
    drawQuoteColumn($('quote-best'), q && q.best);
    const breaks = $('quote-breaks');
    breaks.textContent = '';
    const d = q && q.grid.document;
    if (d && d.breaks.length) {
      const tr = breaks.createTHead().insertRow();
      for (const h of d.breaksHeading) tr.appendChild(document.createElement('th')).textContent = h;
      const body = breaks.createTBody();
      for (const r of d.breaks) row(body, r);
    }
    drawQuoteSheet();
  }

  // Only the 見積書 goes to the printer (A4, the print CSS).
  function printQuote() {
    document.body.classList.add('print-quote');
    window.print();
  }

  // ---- the imposed sheet (面付けPDF) -----------------------------------------------

  // pdf-lib writes the imposed PDF; it is loaded when first used, so the
  // page's first load stays as small as it was.
  let pdfLib = null;

  function loadPdfLib() {
    if (!pdfLib) {
      pdfLib = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'pdf-lib.min.js';
        script.onload = () => resolve(window.PDFLib);
        script.onerror = () => {
          script.remove();
          pdfLib = null;
          reject(new Error('pdf-lib'));
        };
        document.head.appendChild(script);
      });
    }
    return pdfLib;
  }

  let imposeUrl = null;
  let imposeSeq = 0; // the artwork chosen last: an older one's sheet is stale

  function imposeMessage(kind, lines) {
    const box = $('impose-message');
    box.textContent = '';
    box.className = kind || '';
    for (const line of lines || []) box.appendChild(document.createElement('p')).textContent = line;
  }

  function clearImposed() {
    ++imposeSeq;
    if (imposeUrl) URL.revokeObjectURL(imposeUrl);
    imposeUrl = null;
    $('impose-download').hidden = true;
    imposeMessage('', []);
  }

  // A box as "llx,lly,urx,ury" where the page holds four numbers, else "".
  function boxText(L, value) {
    if (!(value instanceof L.PDFArray) || value.size() !== 4) return '';
    const n = [];
    for (let i = 0; i < 4; ++i) {
      const v = value.lookup(i);
      if (!(v instanceof L.PDFNumber)) return '';
      n.push(v.asNumber());
    }
    return n.join(',');
  }

  // The colourant names of the artwork's Separation and DeviceN colour
  // spaces, in its colour spaces, shadings, forms, images and patterns, in
  // the order met, as named: the core says which are spots. Each
  // dictionary's keys are taken by name, as the desktop's reader (qpdf)
  // takes them, so both hand the core the same list.
  function colourants(L, doc) {
    const names = [];
    const seen = new Set();
    const nameOf = (n) => n.decodeText ? n.decodeText() : n.asString().slice(1);
    const look = (v) => (v instanceof L.PDFRef ? doc.context.lookup(v) : v);
    const dictOf = (v) => {
      v = look(v);
      return v instanceof L.PDFStream ? v.dict : v instanceof L.PDFDict ? v : null;
    };
    const byName = (dict) => dict.entries().map(([k, v]) => [nameOf(k), v])
      .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    const colour = (cs) => {
      cs = look(cs);
      if (!(cs instanceof L.PDFArray) || cs.size() < 2) return;
      const family = look(cs.get(0));
      const second = look(cs.get(1));
      if (!(family instanceof L.PDFName)) return;
      if (family === L.PDFName.of('Separation') && second instanceof L.PDFName) names.push(nameOf(second));
      else if (family === L.PDFName.of('DeviceN') && second instanceof L.PDFArray)
        for (let i = 0; i < second.size(); ++i) {
          const n = look(second.get(i));
          if (n instanceof L.PDFName) names.push(nameOf(n));
        }
      else if (family === L.PDFName.of('Indexed') || family === L.PDFName.of('Pattern')) colour(second);
    };
    const resources = (res, depth) => {
      if (depth > 12) return;
      if (res instanceof L.PDFRef) {
        if (seen.has(res.toString())) return;
        seen.add(res.toString());
      }
      res = dictOf(res);
      if (!res) return;
      for (const key of ['ColorSpace', 'Shading']) {
        const dict = dictOf(res.get(L.PDFName.of(key)));
        if (!dict) continue;
        for (const [, v] of byName(dict)) {
          if (key === 'Shading') {
            const d = dictOf(v);
            if (d) colour(d.get(L.PDFName.of('ColorSpace')));
          } else {
            colour(v);
          }
        }
      }
      for (const key of ['XObject', 'Pattern']) {
        const dict = dictOf(res.get(L.PDFName.of(key)));
        if (!dict) continue;
        for (const [, v] of byName(dict)) {
          const d = dictOf(v);
          if (!d) continue;
          colour(d.get(L.PDFName.of('ColorSpace')));
          resources(d.get(L.PDFName.of('Resources')), depth + 1);
          const sh = dictOf(d.get(L.PDFName.of('Shading')));
          if (sh) colour(sh.get(L.PDFName.of('ColorSpace')));
        }
      }
    };
    for (const page of doc.getPages()) resources(page.node.getInheritableAttribute(L.PDFName.of('Resources')), 0);
    return names;
  }

  // What the core needs of the artwork: each page's boxes as the file
  // states them, its /Rotate and /UserUnit, and the colourants named.
  function artworkFacts(L, doc) {
    const facts = { pages: doc.getPageCount() };
    doc.getPages().forEach((page, n) => {
      const node = page.node;
      const number = (v) => (v instanceof L.PDFNumber ? v.asNumber() : '');
      facts['media' + n] = boxText(L, node.MediaBox());
      facts['trim' + n] = boxText(L, node.lookup(L.PDFName.of('TrimBox')));
      facts['bleed' + n] = boxText(L, node.lookup(L.PDFName.of('BleedBox')));
      facts['rotate' + n] = number(node.Rotate()) || 0;
      facts['unit' + n] = number(node.lookup(L.PDFName.of('UserUnit')));
    });
    const names = colourants(L, doc);
    facts.colourants = names.length;
    names.forEach((name, i) => (facts['colourant' + i] = name));
    return facts;
  }

  // Text in the Japanese CMap's encoding: UTF-16BE, as hex.
  function utf16Hex(L, text) {
    let hex = '';
    for (let i = 0; i < text.length; ++i) hex += text.charCodeAt(i).toString(16).padStart(4, '0').toUpperCase();
    return L.PDFHexString.of(hex);
  }

  // The core's imposition drawn with pdf-lib: the artwork pages as form
  // XObjects placed by reference (clipped, turned), the marks as hairlines
  // in the registration colour, the colour bar, the slug, then the
  // cutting order on A4 pages.
  async function imposedPdf(L, art, imp) {
    const out = await L.PDFDocument.create();
    const ctx = out.context;
    const op = (name, ...operands) => L.PDFOperator.of(name, operands.map((v) =>
      typeof v === 'number' ? L.PDFNumber.of(v) : typeof v === 'string' ? L.PDFName.of(v) : v));
    const O = L.PDFOperatorNames;
    // Each artwork page once, its whole MediaBox (the bleed) in its own user space.
    const pages = art.getPages();
    const forms = await out.embedPages(pages, pages.map((p) => {
      const m = p.getMediaBox();
      return { left: m.x, bottom: m.y, right: m.x + m.width, top: m.y + m.height };
    }), pages.map(() => [1, 0, 0, 1, 0, 0]));
    const intents = art.catalog.get(L.PDFName.of('OutputIntents'));
    if (intents) out.catalog.set(L.PDFName.of('OutputIntents'), L.PDFObjectCopier.for(art.context, ctx).copy(intents));
    const tint = (c1) => ctx.obj({ FunctionType: 2, Domain: [0, 1], C0: [0, 0, 0, 0], C1: c1, N: 1 });
    const spaces = ctx.obj({ CSAll: ctx.register(ctx.obj(['Separation', 'All', 'DeviceCMYK', tint([1, 1, 1, 1])])) });
    const font = ctx.register(ctx.obj({
      Type: 'Font', Subtype: 'Type0', BaseFont: 'HeiseiKakuGo-W5', Encoding: 'UniJIS-UCS2-H',
      DescendantFonts: [{
        Type: 'Font', Subtype: 'CIDFontType0', BaseFont: 'HeiseiKakuGo-W5',
        CIDSystemInfo: { Registry: L.PDFString.of('Adobe'), Ordering: L.PDFString.of('Japan1'), Supplement: 2 },
        FontDescriptor: {
          Type: 'FontDescriptor', FontName: 'HeiseiKakuGo-W5', Flags: 4, FontBBox: [-92, -250, 1010, 922],
          ItalicAngle: 0, Ascent: 880, Descent: -120, CapHeight: 737, StemV: 114,
        },
        DW: 1000, W: [1, 95, 500],
      }],
    }));
    const process = { Cyan: [1, 0, 0, 0], Magenta: [0, 1, 0, 0], Yellow: [0, 0, 1, 0], Black: [0, 0, 0, 1] };
    const spotNames = {};
    const fill = (ink) => {
      if (process[ink]) return [op(O.NonStrokingColorCmyk, ...process[ink])];
      if (!spotNames[ink]) {
        spotNames[ink] = 'CS' + Object.keys(spotNames).length;
        spaces.set(L.PDFName.of(spotNames[ink]),
          ctx.register(ctx.obj(['Separation', ink, 'DeviceCMYK', tint([0, 0.3, 0.9, 0.1])])));
      }
      return [op(O.NonStrokingColorspace, spotNames[ink]), op(O.NonStrokingColorN, 1)];
    };
    const newPage = (width, height) => {
      const page = out.addPage([width, height]);
      page.setTrimBox(0, 0, width, height);
      const res = page.node.normalizedEntries().Resources;
      res.set(L.PDFName.of('ColorSpace'), spaces);
      res.set(L.PDFName.of('Font'), ctx.obj({ F1: font }));
      return page;
    };
    const text = (x, y, size, line) => [op(O.BeginText), op(O.SetFontAndSize, 'F1', size), op(O.MoveText, x, y),
      op(O.ShowText, utf16Hex(L, line)), op(O.EndText)];

    for (const side of imp.sides) {
      const page = newPage(imp.width, imp.height);
      const names = forms.map((f) => page.node.newXObject('Fx', f.ref));
      const ops = [];
      for (const p of side.placements)
        ops.push(op(O.PushGraphicsState), op(O.AppendRectangle, ...p.clip), op(O.ClipNonZero), op(O.EndPath),
          op(O.ConcatTransformationMatrix, ...p.matrix), op(O.DrawObject, names[p.page]), op(O.PopGraphicsState));
      ops.push(op(O.PushGraphicsState), op(O.StrokingColorspace, 'CSAll'), op(O.StrokingColorN, 1),
        op(O.SetLineWidth, 0.25), op(O.SetLineCapStyle, 0));
      for (const m of side.marks) ops.push(op(O.MoveTo, m[0], m[1]), op(O.LineTo, m[2], m[3]), op(O.StrokePath));
      ops.push(op(O.PopGraphicsState));
      for (const patch of side.bar)
        ops.push(op(O.PushGraphicsState), ...fill(patch.ink), op(O.AppendRectangle, ...patch.box),
          op(O.FillNonZero), op(O.PopGraphicsState));
      if (side.slug)
        ops.push(op(O.PushGraphicsState), op(O.NonStrokingColorspace, 'CSAll'), op(O.NonStrokingColorN, 1),
          ...text(side.slug.x, side.slug.y, side.slug.size, side.slug.text), op(O.PopGraphicsState));
      page.pushOperators(...ops);
    }
    for (const sheet of imp.cutPages) {
      const page = newPage(sheet.width, sheet.height);
      const ops = [op(O.PushGraphicsState), op(O.NonStrokingColorCmyk, 0, 0, 0, 1)];
      for (const line of sheet.lines) ops.push(...text(line.x, line.y, sheet.size, line.text));
      ops.push(op(O.PopGraphicsState));
      page.pushOperators(...ops);
    }
    return out.save({ useObjectStreams: true, updateFieldAppearances: false });
  }

  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
  }

  // The artwork chosen: checked by the core from its size and first bytes,
  // read with pdf-lib, imposed by the core on the block shown and drawn
  // here; the core's refusal is shown and nothing is offered to save.
  function imposeArtwork(file) {
    clearImposed();
    const seq = imposeSeq;
    const shown = picture;
    if (!shown || !shown.block) return;
    const values = {
      block: shown.block,
      best: $('layout-best').checked && shown.best ? 1 : 0,
      method: $('impose-method').value,
      backHead: $('impose-head').value,
      date: today(),
      name: file.name,
    };
    const refused = (answer) => {
      if (seq !== imposeSeq) return true;
      if (!answer.error) return false;
      imposeMessage('error', [answer.error]);
      return true;
    };
    const busy = busyBox('impose-busy', '面付け中…');
    countBusy(1);
    const done = () => {
      busy.done();
      countBusy(-1);
    };
    const head = file.slice(0, 1024).arrayBuffer();
    head.then((bytes) => {
      const input = joinBytes(encoder.encode(file.name.replace(/[\r\n]/g, '') + '\n' + file.size + '\n'),
        new Uint8Array(bytes));
      return callJson('artwork-check', input);
    }).then((answer) => {
      if (refused(answer)) return null;
      return Promise.all([loadPdfLib(), file.arrayBuffer()]).then(([L, bytes]) =>
        L.PDFDocument.load(bytes, { updateMetadata: false }).then((doc) => {
          Object.assign(values, artworkFacts(L, doc));
          return callJson('impose', args(values)).then((imp) => {
            if (refused(imp)) return null;
            return imposedPdf(L, doc, imp).then((pdf) => {
              if (seq !== imposeSeq) return;
              imposeUrl = URL.createObjectURL(new Blob([pdf], { type: 'application/pdf' }));
              const link = $('impose-download');
              link.href = imposeUrl;
              link.download = file.name.replace(/\.pdf$/i, '') + '-imposed.pdf';
              link.hidden = false;
              const lines = imp.warnings.map((w) => '注意: ' + w).concat(imp.leftOut);
              imposeMessage(lines.length ? 'warning' : '', lines);
            });
          });
        }, (e) => {
          values.fault = e instanceof L.EncryptedPDFError ? 'encrypted' : 'damaged';
          return callJson('impose', args(values)).then(refused);
        }));
    }).catch((e) => {
      // pdf-lib could not be fetched (offline before its first use), or
      // choked on what it read.
      if (seq !== imposeSeq) return;
      if (e && e.message === 'pdf-lib') imposeMessage('error', ['面付けPDF の部品を読み込めません (ネットワークを確かめてください)']);
      else return callJson('impose', args(Object.assign(values, { fault: 'damaged' }))).then(refused);
    }).then(done, done);
  }

  // ---- the printed sheet ----------------------------------------------------------

  // The job as the sheet for the press room states it, in the page's own
  // labels and the fields as they stand, with the date printed.
  function fillPrintSheet() {
    const checked = (sel) => Array.from(document.querySelectorAll(sel)).filter((box) => box.checked);
    const labelOf = (box) => box.closest('label').textContent.trim();
    const grain = $('grain');
    const rows = [
      ['仕上サイズ', $('width').value + ' × ' + $('height').value + ' mm'],
      ['印刷枚数', $('quantity').value + ' 枚'],
      ['断裁', checked('[name=trim]').map(labelOf).join(' ')],
      ['判', checked('[id^=series-]').map(labelOf).join(' ')],
      ['紙目', grain.options[grain.selectedIndex].text],
    ];
    const list = $('print-job');
    list.textContent = '';
    for (const [label, value] of rows) {
      const div = list.appendChild(document.createElement('div'));
      div.appendChild(document.createElement('dt')).textContent = label;
      div.appendChild(document.createElement('dd')).textContent = value;
    }
    const now = new Date();
    $('print-date').textContent = now.getFullYear() + '年' + (now.getMonth() + 1) + '月' + now.getDate() + '日';
  }

  // ---- settings -----------------------------------------------------------------

  function buildSettingsForm() {
    const rows = $('sheet-rows');
    for (let n = 1; n <= 4; ++n) {
      const tr = document.createElement('tr');
      const heads = ['判', '名前', '短辺', '長辺', '紙目', 'クワエ', 'クワエ尻', '長辺クワエ', '連量 kg', '単価 円/kg'];
      const cell = (html) => {
        const td = document.createElement('td');
        td.dataset.label = heads[tr.children.length];
        td.innerHTML = html;
        tr.appendChild(td);
      };
      cell(String(n));
      cell('<input id="opt-name-' + n + '" size="6" aria-label="判' + n + ' 名前"' + (n === 1 ? ' data-field="name1"' : '') + '>');
      cell('<input id="opt-short-' + n + '" size="5" data-field="number" inputmode="numeric" aria-label="判' + n + ' 短辺">');
      cell('<input id="opt-long-' + n + '" size="5" data-field="number" inputmode="numeric" aria-label="判' + n + ' 長辺">');
      cell('<select id="opt-grain-' + n + '" aria-label="判' + n + ' 紙目"><option value="">なし</option><option value="T">T目</option><option value="Y">Y目</option></select>');
      cell('<input id="opt-front-' + n + '" size="3" data-field="number" inputmode="numeric" aria-label="判' + n + ' クワエ">');
      cell('<input id="opt-tail-' + n + '" size="3" data-field="number" inputmode="numeric" aria-label="判' + n + ' クワエ尻">');
      cell('<input type="checkbox" id="opt-edge-' + n + '" aria-label="判' + n + ' 長辺クワエ">');
      cell('<input id="opt-ream-' + n + '" size="6" data-field="tenths-order" inputmode="decimal" aria-label="判' + n + ' 連量">');
      cell('<input id="opt-price-' + n + '" size="5" data-field="whole-order" inputmode="numeric" aria-label="判' + n + ' 単価">');
      rows.appendChild(tr);
    }
    const targets = $('targets');
    for (let k = 1; k <= 16; ++k) {
      const label = document.createElement('label');
      label.innerHTML = '<input type="checkbox" id="opt-target-' + k + '"><span class="target-name" id="opt-target-name-' + k + '"></span>';
      targets.appendChild(label);
    }
    for (const input of document.querySelectorAll('#settings input[data-field]')) {
      input.addEventListener('beforeinput', optionKey);
      input.addEventListener('blur', optionLeave);
    }
  }

  function settingsMessage(text) {
    $('settings-message').textContent = text || '';
  }

  // The dialog's key rules, asked of the core with the text as it would stand.
  function optionKey(event) {
    const input = event.target;
    const typed = event.data !== null && event.data !== undefined ? event.data
      : event.dataTransfer ? event.dataTransfer.getData('text/plain') : null;
    if (typed === null) return;
    const next = input.value.slice(0, input.selectionStart) + typed + input.value.slice(input.selectionEnd);
    const answer = ruleJson('option-key', args({ field: input.dataset.field, next: next, typed: typed }));
    if (!answer.error) return;
    event.preventDefault();
    settingsMessage(answer.error);
  }

  // The dialog's leave rules.
  function optionLeave(event) {
    const input = event.target;
    const answer = ruleJson('option-leave', args({ field: input.dataset.field, text: input.value }));
    input.value = answer.text;
    if (answer.error) settingsMessage(answer.error);
  }

  function fillSettingsForm(o) {
    o.sheets.forEach((s, i) => {
      const n = i + 1;
      $('opt-name-' + n).value = s.name;
      $('opt-short-' + n).value = s.short;
      $('opt-long-' + n).value = s.long;
      $('opt-grain-' + n).value = s.grain;
      $('opt-front-' + n).value = s.front;
      $('opt-tail-' + n).value = s.tail;
      $('opt-edge-' + n).checked = s.longEdge;
      $('opt-ream-' + n).value = s.ream;
      $('opt-price-' + n).value = s.price;
    });
    o.targets.forEach((t, k) => {
      $('opt-target-' + (k + 1)).checked = t.ticked;
      $('opt-target-name-' + (k + 1)).textContent = t.name;
    });
    $('opt-tonbo').value = o.tonbo;
    $('opt-tooshi').value = o.tooshi;
    $('opt-spares').value = o.spares;
    $('opt-spare-rate').value = o.spareRate;
  }

  // A select's choices named as the core names them, once.
  function fillChoices(select, names, values) {
    if (select.dataset.filled) return;
    select.dataset.filled = 'true';
    names.forEach((name, i) => {
      const option = select.appendChild(document.createElement('option'));
      option.value = values[i];
      option.textContent = name;
    });
  }

  // The kept settings as the core reads them: the form, the series' names
  // and, after an Apply, which of them can be ticked.
  function showSetup(setup) {
    fillSettingsForm(setup.options);
    fillChoices($('impose-method'), setup.impose.methods, ['one', 'sheetwise', 'turn']);
    fillChoices($('impose-head'), setup.impose.heads, [0, 1, 2, 3]);
    for (const el of document.querySelectorAll('.series-name')) el.textContent = setup.names[el.dataset.series - 1];
    if (setup.usable) setup.usable.forEach((usable, i) => {
      const box = $('series-' + (i + 1));
      box.disabled = !usable;
      if (!usable) box.checked = false;
    });
  }

  // The job preferences the main window starts from.
  function showJobPreferences(job) {
    job.ticked.forEach((t, i) => {
      const box = $('series-' + (i + 1));
      box.checked = t && !box.disabled;
    });
    $('trim-one').checked = job.trim === 'one';
    $('trim-two').checked = job.trim === 'two';
    $('grain').value = job.grain;
    $('colours-front').value = job.quote.front;
    $('colours-back').value = job.quote.back;
    $('spot-front').value = job.quote.spotFront;
    $('spot-back').value = job.quote.spotBack;
    $('two-sided').value = job.quote.twoSided;
    $('impose-head').value = job.backHead;
  }

  // The settings file's bytes into the browser's storage and the export
  // link; false, with the message shown, when the browser refuses them.
  function exportLink(bytes) {
    const link = $('settings-export');
    if (link.href && link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  }

  // The worker's settings into the page, the browser's storage and the
  // export link; resolves false, with the message shown, when the browser
  // refuses them.
  function storeSettings() {
    return worker.call('export', '', { base64: STORE_LIMIT }).then((answer) => {
      const bytes = answer.output;
      settingsBytes = bytes;
      exportLink(bytes);
      try {
        // Beyond what any browser's storage holds: refused without the wait.
        if (answer.base64 === null) throw new RangeError('too large');
        localStorage.setItem(STORE, answer.base64);
        localStorage.removeItem(OLD_STORE);
        return true;
      } catch (e) {
        settingsMessage('設定をブラウザに保存できません');
        return false;
      }
    });
  }

  // The ticks, the trim mode, the job's grain and the back's head stay for the next visit,
  // in the settings, as the desktop program keeps them.
  function storeJob() {
    call('store-job', args(Object.assign(jobArgs(), { backHead: $('impose-head').value })));
    storeSettings();
  }

  const refusedFields = { spares: 'opt-spares', spareRate: 'opt-spare-rate' };

  function applySettings() {
    settingsMessage('');
    const values = {};
    for (let n = 1; n <= 4; ++n) {
      for (const key of ['name', 'short', 'long', 'grain', 'front', 'tail', 'ream', 'price'])
        values[key + n] = $('opt-' + key + '-' + n).value;
      values['longEdge' + n] = $('opt-edge-' + n).checked ? 1 : 0;
    }
    for (let k = 1; k <= 16; ++k) values['target' + k] = $('opt-target-' + k).checked ? 1 : 0;
    values.tonbo = $('opt-tonbo').value;
    values.tooshi = $('opt-tooshi').value;
    values.spares = $('opt-spares').value;
    values.spareRate = $('opt-spare-rate').value;
    callJson('apply', args(values)).then((answer) => {
      if (answer.error) {
        settingsMessage(answer.error);
        if (answer.field) {
          const m = /^([a-z]+)(\d)$/.exec(answer.field);
          $(refusedFields[answer.field] || 'opt-' + m[1] + '-' + m[2]).focus();
        }
        return;
      }
      showSetup(answer);
      storeSettings().then((stored) => {
        if (stored) settingsMessage('適用しました');
      });
    });
  }

  let importCancel = () => {};

  function importSettings(input) {
    const file = input.files[0];
    // The same file chosen again after an edit must fire a change again.
    const done = () => (input.value = '');
    const busy = busyBox('settings-busy', '読んでいます…');
    let cancelled = false;
    // The worker starts again from the settings kept before this file.
    importCancel = () => {
      cancelled = true;
      busy.done();
      restartWorker();
      emptyAnswer();
      settingsMessage('読み込みを取り消しました');
    };
    file.arrayBuffer().then((buffer) => {
      done();
      if (cancelled) return null;
      const input = joinBytes(encoder.encode(file.name + '\n'), new Uint8Array(buffer));
      return worker.call('import', input, { handOver: true }).then((bytes) => JSON.parse(decoder.decode(bytes)));
    }, done).then((answer) => {
      if (cancelled) return;
      importCancel = () => {};
      busy.done();
      if (!answer) return;
      if (answer.error) {
        settingsMessage(answer.error);
        return;
      }
      emptyAnswer();
      showSetup(answer);
      showJobPreferences(answer.job);
      storeSettings().then((stored) => {
        if (stored) settingsMessage(answer.message);
      });
    });
  }

  // ---- batch -------------------------------------------------------------------

  // A batch runs in a worker of its own over the kept settings, so jobs
  // go on meanwhile; cancelling ends that worker.
  let batchWorker = null;

  function runBatch(file) {
    if (batchWorker) batchWorker.terminate();
    const link = $('batch-download');
    if (link.href && link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.hidden = true;
    $('batch-message').textContent = '';
    drawBatchRows([]);
    const busy = busyBox('batch-busy', '計算中…');
    const mine = (batchWorker = startWorker((rows) => busy.text('計算中… ' + rows + ' 行')));
    mine.call('load', settingsBytes);
    const csv = file.arrayBuffer().then((buffer) => mine.call('batch', new Uint8Array(buffer), { handOver: true }));
    csv.then((bytes) => {
      if (mine !== batchWorker) return;
      mine.terminate();
      batchWorker = null;
      busy.done();
      // A line of JSON, then the CSV's bytes as they are.
      const eol = bytes.indexOf(10);
      const answer = JSON.parse(decoder.decode(eol < 0 ? bytes : bytes.subarray(0, eol)));
      link.hidden = !!answer.error;
      $('batch-message').textContent = answer.error || answer.message;
      $('batch-message').className = answer.error || answer.failed ? 'error' : '';
      drawBatchRows(answer.rows || []);
      if (answer.error) return;
      link.href = URL.createObjectURL(new Blob([bytes.subarray(eol + 1)], { type: 'text/csv' }));
      link.download = file.name.replace(/\.csv$/i, '') + '-results.csv';
    });
    batchCancel = () => {
      if (mine !== batchWorker) return;
      mine.terminate();
      batchWorker = null;
      busy.done();
      $('batch-message').textContent = '一括計算を取り消しました';
    };
  }

  let batchCancel = () => {};

  // The first rows as the core listed them, the failed ones first.
  function drawBatchRows(rows) {
    const table = $('batch-rows');
    const body = table.tBodies[0];
    body.textContent = '';
    table.hidden = rows.length === 0;
    for (const r of rows) {
      const tr = body.insertRow();
      tr.className = r.status;
      for (const text of [r.row, r.size, r.quantity, r.statusName, r.result, r.message])
        tr.insertCell().textContent = text;
    }
  }

  // ---- start ---------------------------------------------------------------------

  function keptSettings() {
    try {
      const bytes = localStorage.getItem(STORE);
      if (bytes !== null) return fromBase64(bytes);
      const text = localStorage.getItem(OLD_STORE);
      if (text !== null) return pelCallBytes(rules, 'text-to-file', text);
    } catch (e) {
      // storage refused: a first visit
    }
    return null;
  }

  function start(instance) {
    rules = instance;
    buildSettingsForm();
    for (const select of document.querySelectorAll('select.colours'))
      for (let n = 0; n <= 8; ++n) select.appendChild(document.createElement('option')).textContent = String(n);
    const kept = keptSettings();
    if (kept) settingsBytes = kept;
    // A first visit starts as the first start of the desktop program does.
    restartWorker().then((bytes) => {
      const setup = JSON.parse(decoder.decode(bytes));
      showSetup(setup);
      showJobPreferences(setup.job);
      if (kept) exportLink(kept);
      const ready = kept ? Promise.resolve() : storeSettings();
      ready.then(listen);
    });
  }

  function listen() {
    for (const id of ['width', 'height', 'quantity']) {
      $(id).addEventListener('input', emptyAnswer);
      $(id).addEventListener('input', jobFieldEdited);
      $(id).addEventListener('compositionend', jobFieldEdited);
    }
    for (const id of ['trim-one', 'trim-two', 'series-1', 'series-2', 'series-3', 'series-4', 'grain',
      'colours-front', 'colours-back', 'spot-front', 'spot-back', 'two-sided'])
      $(id).addEventListener('change', emptyAnswer);
    $('job').addEventListener('submit', (e) => {
      e.preventDefault();
      calculate();
    });
    $('settings').addEventListener('submit', (e) => {
      e.preventDefault();
      applySettings();
    });
    $('settings-defaults').addEventListener('click', () => {
      fillSettingsForm(ruleJson('defaults'));
      settingsMessage('');
    });
    $('settings-import').addEventListener('change', (e) => {
      if (e.target.files.length) importSettings(e.target);
    });
    for (const id of ['layout-grid', 'layout-best'])
      $(id).addEventListener('change', () => {
        drawPicture();
        drawQuoteSheet();
        keepInAddress(true);
      });
    window.addEventListener('popstate', () => openLink(location.search));
    window.addEventListener('beforeprint', fillPrintSheet);
    window.addEventListener('afterprint', () => document.body.classList.remove('print-quote'));
    $('quote-print').addEventListener('click', printQuote);
    $('print').addEventListener('click', () => window.print());
    $('job-cancel').addEventListener('click', cancelJob);
    // The first click on 面付けPDF fetches pdf-lib while the file is chosen.
    $('impose-file').addEventListener('click', () => loadPdfLib().catch(() => {}));
    $('impose-file').addEventListener('change', (e) => {
      if (e.target.files.length) imposeArtwork(e.target.files[0]);
      e.target.value = '';
    });
    for (const id of ['impose-method', 'impose-head']) $(id).addEventListener('change', clearImposed);
    // The back's head is a job input: kept at once, as a Calculate keeps the others.
    $('impose-head').addEventListener('change', storeJob);
    $('batch-cancel').addEventListener('click', () => batchCancel());
    $('settings-cancel').addEventListener('click', () => importCancel());
    $('batch-file').addEventListener('change', (e) => {
      if (e.target.files.length) runBatch(e.target.files[0]);
      e.target.value = '';
    });
    const drop = $('batch-drop');
    drop.addEventListener('dragover', (e) => {
      e.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      if (e.dataTransfer.files.length) runBatch(e.dataTransfer.files[0]);
    });
    // Offline after the first visit: the service worker keeps this build.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    window.pelminarReadyMs = performance.now(); // for bench/web/browser_speed.py
    if (location.search.length > 1) openLink(location.search);
    document.documentElement.dataset.ready = 'true';
  }

  // The core compiled once, for the page's instance and every worker's,
  // fetched with the worker's script.
  const source = fetch('pelminar-core.wasm');
  const compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(source).catch(() =>
      fetch('pelminar-core.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)))
    : source.then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  const script = fetch('worker.js').then((r) => r.blob());
  Promise.all([compiled, script])
    .then(([module, text]) => {
      wasm = module;
      workerUrl = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
      return pelInstance(module);
    })
    .then(start);
})();
