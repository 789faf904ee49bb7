// The page: reads the inputs, asks the core (pelminar-core.wasm through
// pel_call) and draws what it answers. Every figure, message and file
// comes from the core; nothing is calculated here.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const STORE = 'pelminar.ini'; // the settings, as the INI text
  let core = null;
  let lastJob = null; // the core's last answer to calculate
  let picture = null; // the picture shown: {svg, bestSvg, caption, order, ...}
  let downloadUrl = null;

  // ---- the core -------------------------------------------------------------

  function callBytes(command, input) {
    const bytes = typeof input === 'string' ? encoder.encode(input) : input;
    const name = encoder.encode(command + '\0');
    const namePtr = core._malloc(name.length);
    const inputPtr = core._malloc(bytes.length + 1);
    core.HEAPU8.set(name, namePtr);
    core.HEAPU8.set(bytes, inputPtr);
    const out = core._pel_call(namePtr, inputPtr, bytes.length);
    const result = core.HEAPU8.slice(out, out + core._pel_output_length());
    core._free(namePtr);
    core._free(inputPtr);
    return result;
  }

  function call(command, input) {
    return decoder.decode(callBytes(command, input || ''));
  }

  function callJson(command, input) {
    return JSON.parse(call(command, input));
  }

  // "key=value" lines; a value never holds a line break.
  function args(values) {
    return Object.keys(values)
      .map((k) => k + '=' + String(values[k]).replace(/[\r\n]/g, ''))
      .join('\n');
  }

  // ---- job and result -----------------------------------------------------------

  function jobArgs() {
    const series = [1, 2, 3, 4].filter((n) => $('series-' + n).checked).join('');
    return {
      width: $('width').value,
      height: $('height').value,
      quantity: $('quantity').value,
      trim: $('trim-one').checked ? 'one' : 'two',
      series: series,
      grain: $('grain').value,
      best: 1,
    };
  }

  // The error box adds a full stop when the text's last character sorts after it.
  function withFullStop(text) {
    return text && text.charCodeAt(text.length - 1) > 46 ? text + '.' : text;
  }

  function setMessage(lines, kind) {
    const box = $('message');
    box.textContent = '';
    box.className = kind || '';
    for (const line of lines) {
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

  // The ticks, the trim mode and the job's grain stay for the next visit,
  // in the settings, as the desktop program keeps them.
  function storeJob() {
    const text = call('store-job', args(jobArgs()));
    try {
      localStorage.setItem(STORE, text);
    } catch (e) {
      // storage full or refused: the page goes on with what it holds
    }
  }

  function calculate() {
    const answer = callJson('calculate', args(jobArgs()));
    const job = answer.job;
    if (job.faults) {
      lastJob = null;
      setMessage(job.faults, 'warning');
      return;
    }
    if (!job.table) { // a size or quantity that is not digits
      lastJob = null;
      setMessage(['エラー: ' + withFullStop(job.error)], 'error');
      return;
    }
    lastJob = answer;
    storeJob();
    showResult(job.result);
    if (job.error) setMessage(['エラー: ' + withFullStop(job.error)], 'error');
    else if (job.message) setMessage([job.message], 'error');
    else setMessage([]);
    drawTable(answer, job.result.block);
    showPicture(answer.picture);
  }

  // The main window's key filter: the size and quantity fields take the
  // digits 0-9 only, typed, pasted or dropped.
  function jobKeyRule(event) {
    const text = event.data !== null && event.data !== undefined ? event.data
      : event.dataTransfer ? event.dataTransfer.getData('text/plain') : null;
    if (text === null || /^[0-9]*$/.test(text)) return;
    event.preventDefault();
    setMessage(['整数のみ入力できます'], 'error');
  }

  // ---- the 4 x 4 table ----------------------------------------------------------

  function numberUpOf(cells) {
    const a = parseInt(cells.CountA, 10);
    const b = parseInt(cells.CountB, 10);
    if (isNaN(b)) return NaN;
    return b < a ? a : b;
  }

  function span(cls, text, title) {
    const s = document.createElement('span');
    s.className = cls;
    s.textContent = text;
    if (title) s.title = title;
    return s;
  }

  function drawTable(answer, pressed) {
    const job = answer.job;
    const marks = answer.marks;
    const table = $('table');
    table.textContent = '';
    for (let series = 1; series <= 4; ++series) {
      const band = document.createElement('div');
      band.className = 'band';
      const head = span('band-name', marks.names[series - 1] + '判');
      band.appendChild(head);
      for (let cut = 1; cut <= 4; ++cut) {
        const block = (series - 1) * 4 + cut;
        const cells = job.table[block - 1];
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'block';
        button.dataset.block = String(block);
        button.dataset.countA = cells.CountA;
        button.dataset.countB = cells.CountB;
        button.setAttribute('aria-pressed', String(block === pressed));
        if (cells.CountB === '-') button.classList.add('empty');

        const top = document.createElement('span');
        top.className = 'block-head';
        top.appendChild(span('cut', marks.cuts[block - 1]));
        top.appendChild(span('usable', cells.Usable1 + ' × ' + cells.Usable2));
        button.appendChild(top);

        const fit = marks.grain[block - 1];
        const rows = [
          ['W', cells.PieceWidth, cells.FitW1, cells.FitW2, cells.CountA, fit === 'b'],
          ['H', cells.PieceHeight, cells.FitH1, cells.FitH2, cells.CountB, fit === 'a'],
        ];
        for (const [name, size, f1, f2, count, crossed] of rows) {
          const row = document.createElement('span');
          row.className = 'count-row';
          row.appendChild(span('size', size));
          row.appendChild(span('fit', f1 + ' ' + f2));
          row.appendChild(span('arrow', '⇒'));
          const c = span('count', count);
          if (crossed && count !== '-') {
            c.classList.add('crossed');
            c.appendChild(span('grain-mark', '×', '紙目が合いません'));
          }
          row.appendChild(c);
          row.dataset.row = name;
          button.appendChild(row);
        }

        const foot = document.createElement('span');
        foot.className = 'block-marks';
        foot.appendChild(span('unit', marks.units[block - 1]));
        if (marks.grainUnknown[series - 1]) foot.appendChild(span('mark unknown', '目?', 'この判の紙目が設定されていません'));
        const best = marks.best[block - 1];
        const grid = numberUpOf(cells);
        if (best !== null && !isNaN(grid) && best > grid)
          foot.appendChild(span('mark best', '最適 ' + best, '最適配置で ' + (best - grid) + ' 丁多く取れます'));
        if (job.cheapest === block) foot.appendChild(span('mark cheapest', '最安'));
        button.appendChild(foot);

        button.setAttribute('aria-label', marks.names[series - 1] + '判 ' + marks.cuts[block - 1] + ' ' + cells.CountA + ' / ' + cells.CountB);
        button.addEventListener('click', () => pick(block));
        band.appendChild(button);
      }
      table.appendChild(band);
    }
  }

  function pick(block) {
    if (!lastJob) return;
    const answer = callJson('pick', args({ block: block, quantity: $('quantity').value }));
    if (!answer.result) return;
    showResult(answer.result);
    setMessage(answer.error ? ['エラー: ' + withFullStop(answer.error)] : [], answer.error ? 'error' : '');
    for (const b of document.querySelectorAll('#table .block'))
      b.setAttribute('aria-pressed', String(b.dataset.block === String(block)));
    showPicture(answer.picture);
  }

  // ---- the layout picture -----------------------------------------------------------

  function showPicture(p) {
    picture = p && p.svg ? p : null;
    drawPicture();
  }

  function drawPicture() {
    const box = $('layout');
    const link = $('layout-download');
    const figures = $('layout-figures');
    box.textContent = '';
    figures.textContent = '';
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    if (!picture) {
      $('layout-caption').textContent = '';
      link.hidden = true;
      $('order').textContent = '';
      return;
    }
    const best = $('layout-best').checked && picture.bestSvg;
    const svg = best ? picture.bestSvg : picture.svg;
    box.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
    $('layout-caption').textContent = picture.caption;
    $('order').textContent = picture.order;
    const desc = box.querySelector('desc');
    if (desc)
      for (const line of desc.textContent.split('; ')) {
        const li = document.createElement('li');
        li.textContent = line;
        figures.appendChild(li);
      }
    downloadUrl = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    link.href = downloadUrl;
    link.download = 'layout-' + picture.block + (best ? '-best' : '') + '.svg';
    link.hidden = false;
  }

  // ---- settings -----------------------------------------------------------------

  const cutNames = ['全判', '半切', '四才', '八才'];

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
      cell('<input id="opt-name-' + n + '" size="6" aria-label="判' + n + ' 名前"' + (n === 1 ? ' data-rule="required"' : '') + '>');
      cell('<input id="opt-short-' + n + '" size="5" data-rule="zero" inputmode="numeric" aria-label="判' + n + ' 短辺">');
      cell('<input id="opt-long-' + n + '" size="5" data-rule="zero" inputmode="numeric" aria-label="判' + n + ' 長辺">');
      cell('<select id="opt-grain-' + n + '" aria-label="判' + n + ' 紙目"><option value="">なし</option><option value="T">T目</option><option value="Y">Y目</option></select>');
      cell('<input id="opt-front-' + n + '" size="3" data-rule="zero" inputmode="numeric" aria-label="判' + n + ' クワエ">');
      cell('<input id="opt-tail-' + n + '" size="3" data-rule="zero" inputmode="numeric" aria-label="判' + n + ' クワエ尻">');
      cell('<input type="checkbox" id="opt-edge-' + n + '" aria-label="判' + n + ' 長辺クワエ">');
      cell('<input id="opt-ream-' + n + '" size="6" data-rule="order1" inputmode="decimal" aria-label="判' + n + ' 連量">');
      cell('<input id="opt-price-' + n + '" size="5" data-rule="order0" inputmode="numeric" aria-label="判' + n + ' 単価">');
      rows.appendChild(tr);
    }
    const targets = $('targets');
    for (let k = 1; k <= 16; ++k) {
      const label = document.createElement('label');
      label.innerHTML = '<input type="checkbox" id="opt-target-' + k + '"><span class="target-name" data-target="' + k + '"></span>';
      targets.appendChild(label);
    }
    for (const input of document.querySelectorAll('#settings input[data-rule]')) {
      input.addEventListener('beforeinput', keyRule);
      input.addEventListener('blur', leaveRule);
    }
  }

  function settingsMessage(text) {
    $('settings-message').textContent = text || '';
  }

  // The dialog's key filter: digits only, or digits with one decimal in
  // the order fields; the name field takes anything.
  function keyRule(event) {
    const input = event.target;
    const rule = input.dataset.rule;
    if (rule === 'required' || event.data === null || event.data === undefined) return;
    const next = input.value.slice(0, input.selectionStart) + event.data + input.value.slice(input.selectionEnd);
    if (rule === 'order0' || rule === 'order1') {
      const decimals = rule === 'order1' ? 1 : 0;
      const form = decimals ? /^\d*\.?\d?$/ : /^\d*$/;
      if (form.test(next) && (next === '.' || call('order-number', args({ text: next, decimals: decimals })) === '1')) return;
      event.preventDefault();
      settingsMessage(form.test(next) && /\d/.test(next) ? '入力できる値を超えています'
        : decimals ? '数字と小数点以下1桁のみ入力できます' : '数字のみ入力できます');
      return;
    }
    if (!/^\d*$/.test(event.data)) {
      event.preventDefault();
      settingsMessage('数字のみ入力できます');
    }
  }

  // The dialog's leave rules: an empty size or margin becomes 0, an empty
  // passes ceiling 2000, and the first name may not stay empty.
  function leaveRule(event) {
    const input = event.target;
    const rule = input.dataset.rule;
    if (rule === 'zero' && input.value === '') input.value = '0';
    if (rule === 'tooshi' && input.value === '') input.value = '2000';
    if (rule === 'required' && input.value === '') settingsMessage('この欄は入力必須項目です!');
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
    o.targets.forEach((t, k) => ($('opt-target-' + (k + 1)).checked = t));
    $('opt-tonbo').value = o.tonbo;
    $('opt-tooshi').value = o.tooshi;
    $('opt-spares').value = o.spares;
    $('opt-spare-rate').value = o.spareRate;
    showNames(o.sheets.map((s) => s.name));
  }

  function showNames(names) {
    for (const el of document.querySelectorAll('.series-name')) el.textContent = names[el.dataset.series - 1];
    for (const el of document.querySelectorAll('.target-name')) {
      const k = el.dataset.target - 1;
      el.textContent = names[Math.floor(k / 4)] + ' ' + cutNames[k % 4];
    }
  }

  function applySettings() {
    settingsMessage('');
    if ($('opt-name-1').value === '') {
      settingsMessage('この欄は入力必須項目です!');
      $('opt-name-1').focus();
      return;
    }
    const values = {};
    for (let n = 1; n <= 4; ++n) {
      const unnamed = n > 1 && $('opt-name-' + n).value === '';
      if (unnamed) $('opt-short-' + n).value = $('opt-long-' + n).value = '0';
      for (const key of ['name', 'short', 'long', 'grain', 'front', 'tail', 'ream', 'price']) {
        const input = $('opt-' + key + '-' + n);
        if (input.dataset.rule === 'zero' && input.value === '') input.value = '0';
        values[key + n] = input.value;
      }
      values['longEdge' + n] = $('opt-edge-' + n).checked ? 1 : 0;
    }
    for (let k = 1; k <= 16; ++k) values['target' + k] = $('opt-target-' + k).checked ? 1 : 0;
    if ($('opt-tonbo').value === '') $('opt-tonbo').value = '0';
    if ($('opt-tooshi').value === '') $('opt-tooshi').value = '2000';
    values.tonbo = $('opt-tonbo').value;
    values.tooshi = $('opt-tooshi').value;
    values.spares = $('opt-spares').value;
    values.spareRate = $('opt-spare-rate').value;
    const answer = callJson('apply', args(values));
    if (answer.error) {
      settingsMessage('エラー: ' + withFullStop(answer.error));
      return;
    }
    // A series whose name Apply found empty cannot be ticked, as in the main window.
    for (let n = 2; n <= 4; ++n) {
      const box = $('series-' + n);
      box.disabled = values['name' + n] === '';
      if (box.disabled) box.checked = false;
    }
    keepSettings(answer.ini);
    settingsMessage('適用しました');
  }

  // The settings text becomes the kept one: in the browser's storage, in
  // the core, in the form and in the export link.
  function keepSettings(text) {
    try {
      localStorage.setItem(STORE, text);
    } catch (e) {
      settingsMessage('設定をブラウザに保存できません');
    }
    call('settings', text);
    fillSettingsForm(callJson('options'));
    const link = $('settings-export');
    if (link.href && link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([callBytes('export', '')], { type: 'application/octet-stream' }));
  }

  function showJobSettings(o) {
    o.ticked.forEach((t, i) => ($('series-' + (i + 1)).checked = t));
    $(o.oneCut ? 'trim-one' : 'trim-two').checked = true;
    $('grain').value = o.jobGrain;
  }

  function importSettings(file) {
    file.arrayBuffer().then((buffer) => {
      const text = decoder.decode(callBytes('import', new Uint8Array(buffer)));
      keepSettings(text);
      showJobSettings(callJson('options'));
      settingsMessage(file.name + ' を読みました');
      if (lastJob) calculate();
    });
  }

  // ---- batch -------------------------------------------------------------------

  function runBatch(file) {
    file.arrayBuffer().then((buffer) => {
      const answer = callBytes('batch', new Uint8Array(buffer));
      const text = decoder.decode(answer);
      const link = $('batch-download');
      if (text.startsWith('{"error"')) {
        $('batch-message').textContent = JSON.parse(text).error;
        link.hidden = true;
        return;
      }
      if (link.href && link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([answer], { type: 'text/csv' }));
      link.download = file.name.replace(/\.csv$/i, '') + '-results.csv';
      link.hidden = false;
      $('batch-message').textContent = (text.split('\n').length - 2) + ' 行を計算しました';
    });
  }

  // ---- start ---------------------------------------------------------------------

  function start(module) {
    core = module;
    buildSettingsForm();
    let text = null;
    try {
      text = localStorage.getItem(STORE);
    } catch (e) {
      text = null;
    }
    // The first start stores what an Apply of every default would.
    keepSettings(text === null ? call('first-start') : text);
    showJobSettings(callJson('options'));
    settingsMessage('');

    for (const id of ['width', 'height', 'quantity']) $(id).addEventListener('beforeinput', jobKeyRule);
    $('job').addEventListener('submit', (e) => {
      e.preventDefault();
      calculate();
    });
    $('settings').addEventListener('submit', (e) => {
      e.preventDefault();
      applySettings();
    });
    $('settings-defaults').addEventListener('click', () => {
      fillSettingsForm(callJson('defaults'));
      settingsMessage('');
    });
    $('settings-import').addEventListener('change', (e) => {
      if (e.target.files.length) importSettings(e.target.files[0]);
    });
    for (const id of ['layout-grid', 'layout-best']) $(id).addEventListener('change', drawPicture);
    $('batch-file').addEventListener('change', (e) => {
      if (e.target.files.length) runBatch(e.target.files[0]);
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
    window.pelminarReadyMs = performance.now(); // for bench/web/browser_speed.py
    document.documentElement.dataset.ready = 'true';
  }

  PelminarCore().then(start);
})();
