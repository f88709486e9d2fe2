import { usePassingProps } from '../../state';
import { MainLayout } from './main_layout';

// Shown in place of a page that failed to render.
export function PageError() {
  const { T } = usePassingProps();
  return (
    <MainLayout>
      <div className="page-error">{T('Page error')}</div>
    </MainLayout>
  );
}
