// The DOM editor frame's own script. It runs inside the sandboxed frame (opaque origin,
// a policy that admits no other script) and is the only code there: it shows the design,
// reports every change, keeps typed values in the HTML, picks the style menu's element and
// keeps the frame from navigating. It talks to the page only over the port the page sends
// first. It must stay self-contained: its source text is written into the frame.

export type FrameToPage =
  | { type: 'content'; html: string }
  | { type: 'menu'; x: number; y: number; rect: { left: number; top: number; width: number; height: number }; style: MenuStyle }
  | { type: 'hide-menu' };

export interface MenuStyle {
  fontFamily: string;
  fontSize: string;
  color: string;
  backgroundColor: string;
}

export type PageToFrame =
  | { type: 'content'; html: string; css: string }
  | { type: 'style'; property: string; value: string | null }
  | { type: 'menu-closed' };

export function dom_editor_main(): void {
  let port: MessagePort | null = null;
  let container: HTMLElement | null = null;
  let menu_target: HTMLElement | null = null;
  let listening = false;

  const post = (message: FrameToPage) => port?.postMessage(message);

  // The container's HTML, when there is any.
  const report = () => {
    // eslint-disable-next-line no-restricted-syntax -- reading the design back as text
    const html = container ? container.innerHTML : '';
    if (html) post({ type: 'content', html });
  };

  const first_style = () => {
    let style = document.head.querySelector('style');
    if (!style) {
      style = document.createElement('style');
      document.head.appendChild(style);
    }
    return style;
  };

  // Parsed in an inert document, so nothing in the design runs while it is built.
  const design_nodes = (html: string) => Array.from(new DOMParser().parseFromString(`<body>${html}`, 'text/html').body.childNodes);

  const listen = () => {
    if (listening) return;
    listening = true;
    new MutationObserver(report).observe(document.body, {
      childList: true,
      subtree: true,
      characterData: true,
      attributes: true,
    });
    document.addEventListener('input', (event) => {
      const field = event.target as HTMLInputElement;
      if (!field || !['INPUT', 'TEXTAREA', 'SELECT'].includes(field.tagName)) return;
      field.setAttribute('defaultValue', field.value);
      report();
    });
    document.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      const target = event.target as HTMLElement | null;
      if (!container || !target || target === container || !container.contains(target)) return;
      menu_target = target;
      const box = target.getBoundingClientRect();
      post({
        type: 'menu',
        x: event.clientX,
        y: event.clientY,
        rect: { left: box.left, top: box.top, width: box.width, height: box.height },
        style: {
          fontFamily: target.style.fontFamily,
          fontSize: target.style.fontSize,
          color: target.style.color,
          backgroundColor: target.style.backgroundColor,
        },
      });
    });
    const hide = () => post({ type: 'hide-menu' });
    document.addEventListener('click', hide);
    // A blur inside the design closes the menu; focus that leaves for the menu itself does not.
    document.addEventListener('focusout', () => setTimeout(() => document.hasFocus() && hide(), 0));
    // Links and forms of a design never take the frame away.
    document.addEventListener(
      'click',
      (event) => {
        if ((event.target as Element | null)?.closest?.('a[href], area[href]')) event.preventDefault();
      },
      true,
    );
    document.addEventListener('submit', (event) => event.preventDefault(), true);
    window.addEventListener('beforeunload', (event) => event.preventDefault());
  };

  const show = (html: string, css: string) => {
    if (!container) {
      container = document.createElement('div');
      container.id = 'dom-canvas';
      document.body.appendChild(container);
    }
    const style = first_style();
    if (style.textContent !== css) style.textContent = css;
    // The design it already shows (its own report coming back, or a second send at load) is
    // left alone, so an open menu keeps its element.
    // eslint-disable-next-line no-restricted-syntax -- reading the design back as text
    if (html === container.innerHTML) return listen();
    menu_target = null;
    container.replaceChildren(...design_nodes(html));
    listen();
    report();
  };

  const handle = (message: PageToFrame) => {
    if (message.type === 'content') show(message.html, message.css);
    else if (message.type === 'menu-closed') menu_target = null;
    else if (message.type === 'style' && menu_target) {
      if (message.value === null) menu_target.style.removeProperty(message.property);
      else menu_target.style.setProperty(message.property, message.value);
    }
  };

  // The first port from the page is the only one taken.
  window.addEventListener('message', (event) => {
    if (port || event.source !== window.parent || !event.ports[0]) return;
    port = event.ports[0];
    port.onmessage = (incoming) => handle(incoming.data as PageToFrame);
  });
}
