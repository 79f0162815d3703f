// The scripts an exported page runs. They are plain ES2017 so the page works
// in any current browser; they read everything from the page's own markup
// (no note text is ever written into script), and bind every listener here
// rather than through inline handlers.

/** The delimiters of the page's formulas: "$$" for display, "$" inline. */
export const PAGE_MATH_DELIMITERS = Object.freeze([
  { left: '$$', right: '$$', display: true },
  { left: '$', right: '$', display: false },
]);

/**
 * The root attribute of a page whose formulas were typeset when it was
 * generated (the print page): its script does not typeset them again.
 */
export const TYPESET_MARK = 'data-math-typeset';

/** Typesetting, figures, GeoGebra applets, quizzes, collapsibles; then marks the page ready. */
export const PAGE_SCRIPT = `(function () {
  'use strict';
  var MARK = '\\uE000ESCAPED_DOLLAR\\uE000';
  var MATH = { delimiters: ${JSON.stringify(PAGE_MATH_DELIMITERS)}, throwOnError: false };
  var applets = {};
  window.__mathloomApplets = applets;
  window.resetGeoGebraApplet = function (id) {
    var applet = applets[id];
    var api = applet && typeof applet.getAppletObject === 'function' ? applet.getAppletObject() : null;
    if (api && typeof api.reset === 'function') api.reset();
  };

  function mathRanges(text) {
    var ranges = [];
    var from = 0;
    while (from < text.length) {
      var start = -1;
      var delimiter = '$';
      for (var i = from; i < text.length; i++) {
        if (text[i] === '\\\\') { i++; continue; }
        if (text[i] === '$') { start = i; delimiter = text[i + 1] === '$' ? '$$' : '$'; break; }
      }
      if (start < 0) break;
      var depth = 0;
      var end = -1;
      for (var k = start + delimiter.length; k < text.length; k++) {
        var c = text[k];
        if (c === '\\\\') { k++; continue; }
        if (c === '{') depth++;
        else if (c === '}') { if (depth > 0) depth--; }
        else if (depth === 0 && text.substr(k, delimiter.length) === delimiter) { end = k + delimiter.length; break; }
      }
      if (end < 0) break;
      ranges.push([start, end]);
      from = end;
    }
    return ranges;
  }

  function protectEscapedDollars(text) {
    var ranges = mathRanges(text);
    var out = '';
    var last = 0;
    var r = 0;
    for (var i = 0; i < text.length - 1; i++) {
      while (r < ranges.length && ranges[r][1] <= i) r++;
      if (r < ranges.length && ranges[r][0] <= i) { i = ranges[r][1] - 1; continue; }
      if (text[i] === '\\\\' && text[i + 1] === '$') { out += text.slice(last, i) + MARK; last = i + 2; i++; }
    }
    return out + text.slice(last);
  }

  function textNodes(root, skipMath) {
    var nodes = [];
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null);
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      var parent = node.parentElement;
      if (parent && parent.closest('script, style')) continue;
      if (skipMath && parent && parent.closest('.katex')) continue;
      nodes.push(node);
    }
    return nodes;
  }

  function typeset(root) {
    textNodes(root, true).forEach(function (node) {
      if (node.nodeValue.indexOf('\\\\$') >= 0) node.nodeValue = protectEscapedDollars(node.nodeValue);
    });
    if (typeof window.renderMathInElement === 'function') window.renderMathInElement(root, MATH);
    textNodes(root, false).forEach(function (node) {
      if (node.nodeValue.indexOf(MARK) >= 0) node.nodeValue = node.nodeValue.split(MARK).join('$');
    });
  }

  function sizeFigure(img) {
    var k = parseFloat(img.getAttribute('data-scale')) || 1;
    var parent = img.parentElement;
    if (!parent) return;
    var style = getComputedStyle(parent);
    var available = parent.clientWidth - parseFloat(style.paddingLeft || '0') - parseFloat(style.paddingRight || '0');
    if (!(available > 0)) return;
    var fraction = Math.min(img.naturalWidth / available, 1);
    img.style.width = (Math.min(fraction * k, 1) * 100).toFixed(2) + '%';
  }

  function figuresSettled() {
    var images = Array.prototype.slice.call(document.querySelectorAll('img.figure-image'));
    return Promise.all(images.map(function (img) {
      return new Promise(function (resolve) {
        var done = function () { sizeFigure(img); resolve(); };
        if (img.complete) done();
        else { img.addEventListener('load', done, { once: true }); img.addEventListener('error', function () { resolve(); }, { once: true }); }
      });
    }));
  }

  function startApplets() {
    document.querySelectorAll('.geogebra-container[data-material-id]').forEach(function (container) {
      var material = container.getAttribute('data-material-id');
      if (!material || typeof window.GGBApplet !== 'function' || applets[container.id]) return;
      var width = container.clientWidth || 700;
      var applet = new window.GGBApplet({
        prerelease: false, width: width, height: Math.round(width * 0.7), showStyleBar: false, showToolBar: false,
        showMenuBar: false, showAlgebraInput: false, showResetIcon: true, enableLabelDrags: true,
        enableShiftDragZoom: true, enableRightClick: true, showToolBarHelp: false, errorDialogsActive: true,
        useBrowserForJS: false, material_id: material
      }, true);
      applet.inject(container.id);
      applets[container.id] = applet;
    });
  }

  function setUpQuiz(block) {
    if (block.hasAttribute('data-initialised')) return;
    block.setAttribute('data-initialised', 'true');
    var options = block.querySelector('.mc-options-container');
    var feedback = block.querySelector('.mc-feedback');
    if (!options) return;
    var retry = document.createElement('button');
    retry.type = 'button';
    retry.className = 'retry-btn';
    retry.textContent = 'Retry';
    retry.style.display = 'none';
    if (feedback) feedback.insertAdjacentElement('afterend', retry); else block.appendChild(retry);
    var show = function (html, colour) {
      if (!feedback) return;
      feedback.innerHTML = html;
      feedback.style.color = colour;
      typeset(feedback);
    };
    options.querySelectorAll('.mc-option-box').forEach(function (box) {
      box.addEventListener('click', function () {
        if (options.classList.contains('locked')) return;
        if (box.getAttribute('data-correct') === 'true') {
          box.classList.add('correct-answer');
          options.classList.add('locked');
          show(box.getAttribute('data-feedback') || '✅ Correct!', '#0c7c57');
          retry.style.display = 'none';
        } else {
          box.classList.add('wrong-answer');
          show(box.getAttribute('data-wrong-feedback') || '❌ Incorrect. Try again!', '#ef4444');
          retry.style.display = 'inline-block';
        }
      });
    });
    retry.addEventListener('click', function () {
      options.querySelectorAll('.mc-option-box').forEach(function (box) { box.classList.remove('correct-answer', 'wrong-answer'); });
      options.classList.remove('locked');
      if (feedback) { feedback.innerHTML = ''; feedback.style.minHeight = '0'; }
      retry.style.display = 'none';
    });
  }

  function setUpCollapsible(container) {
    if (container.hasAttribute('data-initialised')) return;
    container.setAttribute('data-initialised', 'true');
    var trigger = container.querySelector('.collapsible-trigger');
    if (trigger) trigger.addEventListener('click', function () { container.classList.toggle('open'); });
  }

  document.querySelectorAll('img.figure-image').forEach(function (img) {
    if (img.complete) sizeFigure(img); else img.addEventListener('load', function () { sizeFigure(img); }, { once: true });
  });
  document.querySelectorAll('.multiple-choice').forEach(function (block) {
    if (block.querySelector('.mc-options-container')) setUpQuiz(block);
  });
  document.querySelectorAll('.collapsible-container').forEach(setUpCollapsible);
  document.querySelectorAll('[data-geogebra-reset]').forEach(function (button) {
    button.addEventListener('click', function () { window.resetGeoGebraApplet(button.getAttribute('data-geogebra-reset')); });
  });

  function onContentLoaded() {
    if (!document.documentElement.hasAttribute('${TYPESET_MARK}')) typeset(document.body);
    startApplets();
    var fonts = document.fonts && document.fonts.ready ? document.fonts.ready : Promise.resolve();
    Promise.all([fonts, figuresSettled()]).then(function () {
      document.documentElement.setAttribute('data-export-ready', 'true');
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', onContentLoaded);
  else onContentLoaded();
})();`;

/** The contents sidebar: toggle, collapse tab, and the active link while scrolling. */
export const SIDEBAR_SCRIPT = `(function () {
  'use strict';
  function start() {
    var sidebar = document.getElementById('nav-sidebar');
    var toggle = document.getElementById('nav-toggle');
    var collapse = document.getElementById('nav-collapse-btn');
    if (!sidebar) return;
    if (toggle) toggle.addEventListener('click', function () {
      sidebar.classList.toggle('open');
      document.body.classList.toggle('nav-open', sidebar.classList.contains('open'));
    });
    if (collapse) collapse.addEventListener('click', function () {
      var collapsed = sidebar.classList.toggle('collapsed');
      document.body.classList.toggle('nav-collapsed', collapsed);
      collapse.textContent = collapsed ? '▶' : '◀';
      collapse.title = collapsed ? 'Expand Sidebar' : 'Collapse Sidebar';
    });
    var links = Array.prototype.slice.call(sidebar.querySelectorAll('a[href^="#"]'));
    function markActive() {
      var active = null;
      links.forEach(function (link) {
        var target = document.getElementById(decodeURIComponent(link.getAttribute('href').slice(1)));
        if (target && target.getBoundingClientRect().top <= 150) active = link;
      });
      links.forEach(function (link) { link.classList.toggle('active', link === active); });
    }
    window.addEventListener('scroll', markActive, { passive: true });
    markActive();
  }
  if (document.readyState === 'complete') start(); else window.addEventListener('load', start);
})();`;

/** "Save HTML": the page as it stands, without its toolbar. */
export const SAVE_SCRIPT = `(function () {
  'use strict';
  window.addEventListener('load', function () {
    var button = document.getElementById('save-html-button');
    if (!button) return;
    button.addEventListener('click', function () {
      var clone = document.documentElement.cloneNode(true);
      var toolbar = clone.querySelector('#preview-toolbar');
      if (toolbar) toolbar.remove();
      var text = '<!DOCTYPE html>\\n' + clone.outerHTML;
      var name = (document.title || 'note') + '.html';
      if (typeof window.showSaveFilePicker === 'function') {
        window.showSaveFilePicker({ suggestedName: name, types: [{ description: 'HTML Files', accept: { 'text/html': ['.html', '.htm'] } }] })
          .then(function (handle) { return handle.createWritable(); })
          .then(function (writable) { return writable.write(text).then(function () { return writable.close(); }); })
          .then(function () { button.textContent = 'Saved'; })
          .catch(function (error) { if (!error || error.name !== 'AbortError') alert('Unable to save HTML: ' + (error && error.message)); });
        return;
      }
      try {
        var url = URL.createObjectURL(new Blob([text], { type: 'text/html' }));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
      } catch (error) {
        alert('Unable to save HTML: ' + (error && error.message));
      }
    });
  });
})();`;
