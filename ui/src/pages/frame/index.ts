// The frame shared by every page.
export * from './icons';
export { MainLayout } from './main_layout';
export { PageError } from './page_error';
export { PageSpinner } from './page_spinner';
export { RootLayout } from './root_layout';
export { theme } from './theme';
